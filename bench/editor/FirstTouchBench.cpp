// The first second of the first zoom, the first spin and the first stamp drag of a freshly opened
// editor: whatever is made on first use (ray-cast trees, atlases, pictures) shows up here as the
// worst frame. Each iteration opens the editor anew. Frames are not drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/support/EditorOnAPhone.h"
#include "engine/core/GameObject.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/input/ScriptedInput.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/shared/Game.h"

namespace {

using namespace engine;
using tiko::bench::Frames;
using tiko::bench::kFrame;

// The point is worked out at the call, from where the object is at that moment, so frames that
// move or open something have to run first.
Vector2 PointOf(const char* object, Vector2 offset = {0, 0}) {
    ScriptPoint p;
    p.object = object;
    p.offset = offset;
    return p.Resolve();
}

// The worst of the next second's frames.
double WorstOfTheNextSecond() {
    double worst = 0;
    for (int f = 0; f < 60; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        // Touches queued just before the call are played by these frames, so their first-use costs
        // land in the measurement.
        PlayerLoop::RunFrame(kFrame, kFrame);
        worst = std::max(
            worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count());
    }
    return worst;
}

// Zoom and Spin are measured straight from the opened editor; StampDrag zooms in and opens the
// tray first, untimed.
enum class Gesture { Zoom, Spin, StampDrag };

// Empty when the gesture's first second was measured into `worst`.
std::string FirstSecondOf(Gesture g, double& worst) {
    std::string error = tiko::bench::OpenEditorOnAPhone();
    if (!error.empty()) return error;
    if (g == Gesture::Zoom) {
        ScriptedInput::Append(GestureScript::Tap(PointOf("HeadCollider")));
        worst = WorstOfTheNextSecond();
        // Checked after measuring, so a tap that missed is reported as an error and not as a fast
        // zoom.
        return tiko::Game::gameState == tiko::GameState::ZoomedInHead ? ""
                                                                      : "the head did not zoom in";
    }
    if (g == Gesture::Spin) {
        // The drag takes 0.3 of the measured second, which leaves about 0.7 for the spin after
        // release.
        ScriptedInput::Append(GestureScript::Drag(PointOf("BodyCollider", {-250, 0}),
                                                  PointOf("BodyCollider", {250, 0}), 0.3f, kFrame));
        worst = WorstOfTheNextSecond();
        return {};
    }
    ScriptedInput::Append(GestureScript::Tap(PointOf("HeadCollider")));
    // The zoom gets 120 frames to finish before the stamps button's position is looked up.
    Frames(2 * 60);
    ScriptedInput::Append(GestureScript::Tap(PointOf("Button_Stamps")));
    Frames(60);
    if (tiko::ColorSelectWheelMain::isOpen) {
        ScriptedInput::Append(GestureScript::Tap(PointOf("WheelPivotButton")));
        Frames(60);
    }
    // Stops before anything is measured, since the drag has to start on a button of the open tray.
    if (tiko::Game::menuState != tiko::MenuState::Stamps) return "the stamp tray did not open";
    const Vector2 head = PointOf("HeadCollider");
    ScriptedInput::Append(
        GestureScript::Drag(PointOf("StampButton_2"), head + Vector2(40, 200), 1.0f, kFrame));
    worst = WorstOfTheNextSecond();
    return {};
}

void BM_FirstSecondOf(benchmark::State& state, Gesture g) {
    double worstOfAll = 0, sum = 0;
    int n = 0;
    for (auto _ : state) {
        double worst = 0;
        const std::string error = FirstSecondOf(g, worst);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            // Leaving by break, not return, still reaches the counters and the clean-up below.
            break;
        }
        // The library wants seconds: a worst frame of 25 ms is passed as 0.025. The reported time
        // is therefore the average worst frame, not the length of the gesture or of opening the
        // editor.
        state.SetIterationTime(worst / 1000.0);
        worstOfAll = std::max(worstOfAll, worst);
        sum += worst;
        ++n;
    }
    state.counters["worst_frame_ms"] = worstOfAll;
    // Worst frames of 20, 30 and 40 ms give a mean of 30 here and 40 in the counter above; n is 0
    // when the first iteration fails.
    state.counters["mean_worst_frame_ms"] = n ? sum / n : 0;
    ScriptedInput::Clear();
    ResetStatics();
}
// The count is fixed because only the worst frame counts as time: left to choose, the library
// would reopen the editor many times to add up enough of it.
BENCHMARK_CAPTURE(BM_FirstSecondOf, Zoom, Gesture::Zoom)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSecondOf, Spin, Gesture::Spin)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSecondOf, StampDrag, Gesture::StampDrag)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
