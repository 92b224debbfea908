// One editor frame: every update, routine, tween and clip, but no drawing, while the character
// idles and while the player keeps it spinning.
#include <benchmark/benchmark.h>

#include "bench/support/EditorOnAPhone.h"
#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/Install.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/input/ScriptedInput.h"
#include "src/animation/RotationManager3D.h"
#include "src/scenes/EditCharacterScene.h"

namespace {

using namespace engine;

using tiko::bench::Frames;
using tiko::bench::kFrame;

// On false the run is already marked as skipped with the reason, so a caller only has to return.
bool OpenEditor(benchmark::State& state) {
    const std::string error = tiko::bench::OpenEditorOnAPhone();
    if (!error.empty()) state.SkipWithError(error.c_str());
    return error.empty();
}

Vector2 BodyPoint(float dx) {
    ScriptPoint p;
    p.object = "BodyCollider";
    p.offset = {dx, 0};
    return p.Resolve();
}

void BM_EditorFrameIdle(benchmark::State& state) {
    if (!OpenEditor(state)) return;
    for (auto _ : state) PlayerLoop::RunFrame(kFrame, kFrame);
    ResetStatics();
}
BENCHMARK(BM_EditorFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_EditorFrameSpinning(benchmark::State& state) {
    if (!OpenEditor(state)) return;
    // Both ends are looked up once, before the loop, which keeps the lookup by name out of the
    // timed frames and gives every flick the same path.
    Vector2 left = BodyPoint(-250), right = BodyPoint(250);
    bool toRight = true;
    int spinningFrames = 0, frames = 0;

    for (auto _ : state) {
        // Flick again whenever the last flick has been fed, so the spin never dies down.
        if (!ScriptedInput::busy()) {
            ScriptedInput::Append(
                GestureScript::Drag(toRight ? left : right, toRight ? right : left, 0.15f, kFrame));
            // The next flick starts at the end where this one stops: left to right first, then
            // right to left.
            toRight = !toRight;
        }
        PlayerLoop::RunFrame(kFrame, kFrame);
        ++frames;
        // Read after the frame, so it counts the speed that frame left behind; any speed but
        // exactly zero counts as spinning, however slow.
        if (auto& turner = tiko::RotationManager3D::instance; turner && turner->rotateSpeed != 0.0f)
            ++spinningFrames;
    }
    // Shows how far the timing really is of a spinning character: 900 spinning frames out of 1000
    // give 0.9. A run without frames gives 0 instead of dividing by zero.
    state.counters["spinning_share"] = frames ? static_cast<double>(spinningFrames) / frames : 0.0;
    // The loop can end in the middle of a drag, so the unfed rest is dropped before another
    // benchmark runs.
    ScriptedInput::Clear();
    ResetStatics();
}
BENCHMARK(BM_EditorFrameSpinning)->Unit(benchmark::kMicrosecond);

}  // namespace
