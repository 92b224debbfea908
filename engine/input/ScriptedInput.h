#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// The scripted backend: a timeline of frames, each a list of raw events, fed into Input one
// frame at a time (its Update runs in FramePhase::Input before Input's). Script steps and tests
// append synthetic touch sequences and wait until it is idle.
class ScriptedInput {
  public:
    using Frame = std::vector<InputEvent>;

    static void Append(const std::vector<Frame>& frames);
    // Feeds the next frame's events, if any.
    static void Update();
    // Frames not fed yet.
    static int pendingFrames();
    static bool busy() { return pendingFrames() > 0; }
    static void Clear();
};

}  // namespace engine
