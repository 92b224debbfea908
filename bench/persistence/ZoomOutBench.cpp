// The frames that leave a zoomed body part, as the game lives them: the real editor on a phone,
// its documents folder on the disk (so every write pays its real fsyncs), and buffers as the game
// has them. The first save of each part is reported on its own (nothing warmed by an earlier
// save), and so is the worst frame of the second that follows, where the read-back arrives and
// the store is written. Frames are not drawn; the surfaces are real GL render targets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/EditorOnAPhone.h"
#include "engine/core/GameObject.h"
#include "engine/gestures/GestureScript.h"
#include "engine/graphics/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/resources/InstallServices.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/shared/Game.h"

namespace {

using namespace engine;
using tiko::bench::kFrame;

struct Part {
    const char* collider;
    Vector2 at;  // where the finger lands, in half sizes of the collider from its middle
    tiko::GameState state;
};

Vector2 PointOn(const Part& p) {
    GameObject* g = GameObject::Find(p.collider);
    auto* collider = g ? g->GetComponent<Collider>() : nullptr;
    Camera* cam = Camera::main();
    if (!collider || !cam) return {-1, -1};
    const Bounds b = collider->bounds();
    Vector3 s =
        cam->WorldToScreenPoint(b.center + Vector3(p.at.x * b.extents.x, p.at.y * b.extents.y, 0));
    return {s.x, s.y};
}

double FrameMs() {
    const auto t0 = std::chrono::steady_clock::now();
    PlayerLoop::RunFrame(kFrame, kFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Zooms in on the part, paints a stroke across it, and goes back; the zoom-out frame and the
// worst of the next second.
bool LeaveOnce(const Part& part, double& zoomOut, double& after, std::string& error) {
    // The first point that zooms in: where an arm shows depends on the screen's shape.
    for (Vector2 at : {part.at, Vector2{part.at.x, 0}, Vector2{part.at.x * 0.5f, 0.3f},
                       Vector2{part.at.x, 0.5f}, Vector2{0, 0}}) {
        ScriptedInput::Append(GestureScript::Tap(PointOn({part.collider, at, part.state})));
        tiko::bench::Frames(90);
        if (tiko::Game::gameState != tiko::GameState::EditCharacter) break;
    }
    if (tiko::Game::gameState != part.state) {
        error = std::string("tapping ") + part.collider + " did not zoom in (state " +
                std::to_string(static_cast<int>(tiko::Game::gameState)) + ")";
        return false;
    }
    const Vector2 from = PointOn({part.collider, {0, -0.5f}, part.state});
    const Vector2 to = PointOn({part.collider, {0, 0.5f}, part.state});
    ScriptedInput::Append(GestureScript::Drag(from, to, 0.3f, kFrame));
    tiko::bench::Frames(40);
    BackgroundFileWriter::WaitIdle();
    ScriptedInput::Append(GestureScript::Key(KeyCode::Back));
    zoomOut = after = 0;
    bool left = false;
    for (int f = 0; f < 60 * 3 && !left; ++f) {
        zoomOut = FrameMs();
        left = tiko::Game::gameState == tiko::GameState::EditCharacter;
    }
    if (!left) {
        error = "the Back key did not zoom out";
        return false;
    }
    for (int f = 0; f < 60; ++f) after = std::max(after, FrameMs());
    tiko::bench::Frames(60);
    BackgroundFileWriter::WaitIdle();
    return true;
}

void BM_ZoomOutFrame(benchmark::State& state, Part part) {
    // A fresh folder on the real disk: the first save creates every file, as on a new phone.
    const std::string docs = std::string(TIKO_BINARY_DIR) + "/bench-documents";
    std::filesystem::remove_all(docs);
    std::filesystem::create_directories(docs);
    // The game's own end-of-frame store write, on its documents store.
    InstallServices();
    const std::string error = tiko::bench::OpenEditorOnAPhone();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    PlayerPrefs::OpenDocumentsStore();
    double first = -1, firstAfter = 0, worst = 0, worstAfter = 0;
    for (auto _ : state) {
        double zoomOut = 0, after = 0;
        std::string why;
        if (!LeaveOnce(part, zoomOut, after, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        if (first < 0) first = zoomOut, firstAfter = after;
        worst = std::max(worst, zoomOut);
        worstAfter = std::max(worstAfter, after);
        state.SetIterationTime(zoomOut / 1000.0);
    }
    state.counters["first_ms"] = first;
    state.counters["first_next_second_worst_ms"] = firstAfter;
    state.counters["worst_ms"] = worst;
    state.counters["next_second_worst_ms"] = worstAfter;
    ScriptedInput::Clear();
    ResetStatics();
    PlayerPrefs::Close();
}

BENCHMARK_CAPTURE(BM_ZoomOutFrame, Head,
                  Part{"HeadCollider", {0, 0}, tiko::GameState::ZoomedInHead})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZoomOutFrame, Body,
                  Part{"BodyCollider", {0, 0}, tiko::GameState::ZoomedInBody})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZoomOutFrame, Legs,
                  Part{"LegRCollider", {0, -0.6f}, tiko::GameState::ZoomedInLegs})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZoomOutFrame, ArmL,
                  Part{"ArmLCollider", {0.7f, -0.6f}, tiko::GameState::ZoomedInLeftArm})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZoomOutFrame, ArmR,
                  Part{"ArmRCollider", {-0.9f, -0.6f}, tiko::GameState::ZoomedInRightArm})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
