// The zoom's undo history on the head's 2048 x 2048 stamp surface: what a full history holds,
// what one step's snapshot after a stamp press costs the frame thread, what an undo or a redo
// costs it, and the editor's frame with a full history against the same frame without one.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/EditorOnAPhone.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/StampMemory.h"
#include "src/paint/StampPaint.h"
#include "src/paint/UndoHistory.h"
#include "src/shared/Game.h"

namespace {

using namespace engine;
using tiko::UndoHistory;
using tiko::bench::Frames;
using tiko::bench::kFrame;

constexpr int kSteps = 30;

tiko::UserInteraction* Controller() {
    GameObject* ui = GameObject::Find("UI");
    return ui ? ui->GetComponent<tiko::UserInteraction>() : nullptr;
}

// The editor zoomed on the head with the stamp menu open; empty when it is, else why not.
std::string OpenHeadStamps() {
    std::string error = tiko::bench::OpenEditorOnAPhone();
    if (!error.empty()) return error;
    tiko::UserInteraction* ui = Controller();
    if (!ui) return "no editor controller";
    ui->ZoomHead();
    Frames(120);
    ui->TappedOnStampMenu(nullptr);
    Frames(60);
    if (tiko::Game::gameState != tiko::GameState::ZoomedInHead || !UndoHistory::Current())
        return "the head did not open";
    return {};
}

// A screen point on the front of the head, somewhere different each time.
Vector2 HeadPoint() {
    Camera* camera = Camera::main();
    GameObject* head = GameObject::Find("Head");
    const Bounds b = head->GetComponent<Collider>()->bounds();
    for (int tries = 0; tries < 50; ++tries) {
        const Vector3 world(b.center.x + Random::Range(-0.35f, 0.35f) * b.size().x,
                            b.center.y + Random::Range(-0.3f, 0.3f) * b.size().y, b.min().z);
        const Vector3 s = camera->WorldToScreenPoint(world);
        RaycastHit hit;
        if (Physics::Raycast(camera->ScreenPointToRay(s), hit, 10, 1 << head->layer()))
            return {s.x, s.y};
    }
    const Vector3 s = camera->WorldToScreenPoint(b.center);
    return {s.x, s.y};
}

// The current stamp held over the head at its largest, turned some way, ready to be let go.
tiko::StampPaint* HoldStampOverHead(int n) {
    tiko::UserInteraction* ui = Controller();
    ui->SwitchCurrentStamp();
    auto* stamp = ui->currentStamp->GetComponent<tiko::StampPaint>();
    const Vector2 at = HeadPoint();
    stamp->DragStarted("Stamp" + std::to_string(1 + n % 80), at);
    GameObject* head = GameObject::Find("Head");
    stamp->isDragging = false;
    stamp->fingerPosition = at;
    stamp->currentLayer = head->layer();
    stamp->currentCollider = head->GetComponent<Collider>();
    stamp->decalScale = stamp->MaxSize();
    stamp->decalRotation = Random::Range(0.0f, 359.0f);
    stamp->Show(true);
    stamp->CreateMesh();
    return stamp;
}

void PressStamps(int count) {
    for (int i = 0; i < count; ++i) {
        HoldStampOverHead(i)->EndGesture();
        Frames(1);
    }
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Mean, 95th percentile and worst of a list of times, as counters named `name`_....
void Report(benchmark::State& state, const std::string& name, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    state.counters[name + "_mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters[name + "_p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters[name + "_max_ms"] = ms.back();
}

// A full visit: 30 of the largest stamps pressed all over the head (overlapping, some across
// the seam), all undone and all redone, so every step holds both what it changed and what it
// left. The figure is the history's bytes once the worker has packed them.
void BM_UndoHistoryOfThirtyStampsOnTheHead(benchmark::State& state) {
    const std::string error = OpenHeadStamps();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    UndoHistory* history = UndoHistory::Current();
    Random::InitState(33);
    for (auto _ : state) {
        history->Clear();
        PressStamps(kSteps);
        history->WaitForWorker();
        state.counters["after_presses_MB"] = static_cast<double>(history->bytes()) / (1 << 20);
        state.counters["raw_MB"] = static_cast<double>(history->rawBytes()) / (1 << 20);
        while (history->Undo()) {
        }
        while (history->Redo()) {
        }
        history->WaitForWorker();
    }
    state.counters["steps"] = history->steps();
    state.counters["history_MB"] = static_cast<double>(history->bytes()) / (1 << 20);
    state.counters["whole_surface_copies_MB"] = kSteps * 2048.0 * 2048.0 * 4 / (1 << 20);
    ResetStatics();
}
BENCHMARK(BM_UndoHistoryOfThirtyStampsOnTheHead)->Unit(benchmark::kMillisecond)->Iterations(1);

// The frame thread's part of a press's step: finding the texels the pressing will cover and
// reading them back, where the press makes it: in the frame after the last one was drawn, before
// the pick-up copy and the pressing are queued for the surface.
void BM_UndoSnapshotOfAStampPress(benchmark::State& state) {
    const std::string error = OpenHeadStamps();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    Random::InitState(34);
    int n = 0;
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        state.PauseTiming();
        tiko::StampPaint* stamp = HoldStampOverHead(n++);
        // The last frame was drawn and shown.
        GraphicsDevice::Finish();
        state.ResumeTiming();
        const double cpu0 = ThreadMilliseconds();
        const auto t0 = std::chrono::steady_clock::now();
        stamp->KeepWhatThePressingCovers(false);
        wall.push_back(Milliseconds(std::chrono::steady_clock::now() - t0));
        cpu.push_back(ThreadMilliseconds() - cpu0);
        state.PauseTiming();
        tiko::StampMemory::Find()->snapshots.Save("Head");
        stamp->ApplyDecal(tiko::VKDirection::LeftToRight);
        stamp->Disable();
        Frames(1);
        state.ResumeTiming();
    }
    Report(state, "snapshot", wall);
    Report(state, "snapshot_cpu", cpu);
    ResetStatics();
}
BENCHMARK(BM_UndoSnapshotOfAStampPress)->Unit(benchmark::kMillisecond)->Iterations(60);

Vector2 PointOf(const std::string& object, Vector2 offset = {0, 0}) {
    ScriptPoint p;
    p.object = object;
    p.offset = offset;
    return p.Resolve();
}

void PlayDrag(Vector2 from, Vector2 to) {
    ScriptedInput::Append(GestureScript::Drag(from, to, 0.4f, kFrame));
    while (ScriptedInput::busy()) Frames(1);
    Frames(2);
}

// Undoes every step, then redoes every one, each after a drawn frame and once the worker is
// done (a child's next tap comes a tenth of a second later at the soonest), timed on the frame
// thread by the clock and by the thread's own CPU time (the clock also counts the moments this
// crowded machine gives the thread to others).
void TimeUndoAndRedo(benchmark::State& state, UndoHistory* history) {
    std::vector<double> undoWall, undoCpu, redoWall, redoCpu;
    for (bool undo : {true, false}) {
        for (;;) {
            Frames(1);
            GraphicsDevice::Finish();
            history->WaitForWorker();
            const double cpu0 = ThreadMilliseconds();
            const auto t0 = std::chrono::steady_clock::now();
            const bool did = undo ? history->Undo() : history->Redo();
            const double wall = Milliseconds(std::chrono::steady_clock::now() - t0);
            const double cpu = ThreadMilliseconds() - cpu0;
            if (!did) break;
            (undo ? undoWall : redoWall).push_back(wall);
            (undo ? undoCpu : redoCpu).push_back(cpu);
        }
    }
    state.counters["steps"] = static_cast<double>(undoWall.size());
    Report(state, "undo", undoWall);
    Report(state, "undo_cpu", undoCpu);
    Report(state, "redo", redoWall);
    Report(state, "redo_cpu", redoCpu);
}

// Every step of a full history of the largest stamps on the head.
void BM_UndoAndRedoOfStamps(benchmark::State& state) {
    const std::string error = OpenHeadStamps();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    UndoHistory* history = UndoHistory::Current();
    Random::InitState(35);
    PressStamps(kSteps);
    for (auto _ : state) TimeUndoAndRedo(state, history);
    ResetStatics();
}
BENCHMARK(BM_UndoAndRedoOfStamps)->Unit(benchmark::kMillisecond)->Iterations(1);

// Brush strokes on the head and face parts placed, moved and mirrored, through scripted touches.
void BM_UndoAndRedoOfStrokes(benchmark::State& state) {
    const std::string error = OpenHeadStamps();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    Controller()->TappedOnPaintMenu(nullptr);
    Frames(60);
    UndoHistory* history = UndoHistory::Current();
    for (int i = 0; i < kSteps; ++i) {
        const float x = -0.4f + 0.8f * static_cast<float>(i) / kSteps;
        PlayDrag(PointOf("HeadCollider", {x * 300, -250 + 8.0f * i}),
                 PointOf("HeadCollider", {x * 300, 50 + 8.0f * i}));
    }
    for (auto _ : state) TimeUndoAndRedo(state, history);
    state.counters["history_MB"] = static_cast<double>(history->bytes()) / (1 << 20);
    ResetStatics();
}
BENCHMARK(BM_UndoAndRedoOfStrokes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoAndRedoOfFaceParts(benchmark::State& state) {
    const std::string error = OpenHeadStamps();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    Controller()->TappedOnFaceStampMenu(nullptr);
    Frames(60);
    UndoHistory* history = UndoHistory::Current();
    // Four eyes (the limit) and a mouth placed, each moved twice and tapped to mirror.
    const char* parts[] = {"Eye_3", "Eye_5", "Eye_6", "Eye_7", "Mouth_1"};
    const Vector2 spots[] = {{-120, 60}, {120, 60}, {-60, 140}, {60, 140}, {0, -60}};
    for (int i = 0; i < 5; ++i) {
        PlayDrag(PointOf(parts[i]), PointOf("HeadCollider", spots[i] - Vector2(0, 100)));
        for (int m = 1; m <= 2; ++m) {
            GameObject* part = tiko::FaceStamps::faceStamps.empty()
                                   ? nullptr
                                   : tiko::FaceStamps::faceStamps.back().get();
            if (!part) break;
            const Vector3 at = Camera::main()->WorldToScreenPoint(part->transform()->position());
            PlayDrag({at.x, at.y}, Vector2(at.x, at.y) + Vector2(8.0f * m, -90.0f));
        }
        if (GameObject* part = tiko::FaceStamps::faceStamps.empty()
                                   ? nullptr
                                   : tiko::FaceStamps::faceStamps.back().get()) {
            const Vector3 at = Camera::main()->WorldToScreenPoint(part->transform()->position());
            ScriptedInput::Append(GestureScript::Tap({at.x, at.y}));
            while (ScriptedInput::busy()) Frames(1);
            Frames(2);
        }
    }
    for (auto _ : state) TimeUndoAndRedo(state, history);
    state.counters["history_MB"] = static_cast<double>(history->bytes()) / (1 << 20);
    ResetStatics();
}
BENCHMARK(BM_UndoAndRedoOfFaceParts)->Unit(benchmark::kMillisecond)->Iterations(1);

// The zoomed editor's idle frame, without a history and with a full one.
void ZoomedFrame(benchmark::State& state, bool fullHistory) {
    const std::string error = OpenHeadStamps();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    if (fullHistory) {
        Random::InitState(36);
        PressStamps(kSteps);
        UndoHistory::Current()->WaitForWorker();
    }
    Frames(60);
    for (auto _ : state) PlayerLoop::RunFrame(kFrame, kFrame);
    state.counters["steps"] = UndoHistory::Current()->steps();
    ResetStatics();
}
void BM_EditorFrameZoomedIdle(benchmark::State& state) {
    ZoomedFrame(state, false);
}
void BM_EditorFrameZoomedIdleFullHistory(benchmark::State& state) {
    ZoomedFrame(state, true);
}
BENCHMARK(BM_EditorFrameZoomedIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorFrameZoomedIdleFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
