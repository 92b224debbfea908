/*
 * Keeps a first-in, first-out timeline of scripted frames and queues one frame's events into Input
 * per Update, so separate frames are not merged into one input step.
 */
#include "engine/input/ScriptedInput.h"

#include <deque>

#include "engine/core/Statics.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

std::deque<ScriptedInput::Frame>& Timeline() {
    static std::deque<ScriptedInput::Frame> frames;
    static bool registered = [] {
        RegisterStaticReset(&frames, [] { frames.clear(); });
        return true;
    }();
    (void)registered;
    return frames;
}

}  // namespace

void ScriptedInput::Append(const std::vector<Frame>& frames) {
    auto& t = Timeline();
    t.insert(t.end(), frames.begin(), frames.end());
}

void ScriptedInput::Update() {
    auto& t = Timeline();
    if (t.empty()) return;
    // Moved out before pop_front destroys the element. An empty frame still uses up one Update,
    // which makes it a one-frame pause.
    Frame frame = std::move(t.front());
    t.pop_front();
    for (const auto& e : frame) Input::Queue(e);
}

int ScriptedInput::pendingFrames() {
    return static_cast<int>(Timeline().size());
}

void ScriptedInput::Clear() {
    Timeline().clear();
}

}  // namespace engine
