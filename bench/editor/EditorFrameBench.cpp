// One editor frame: every update, routine, tween and clip, but no drawing, while the character
// idles and while the player keeps it spinning.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/backends/headless/HeadlessGl.h"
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

constexpr float kFrame = 1.0f / 60.0f;

void Frames(int n) {
    for (int i = 0; i < n; ++i) PlayerLoop::RunFrame(kFrame, kFrame);
}

// The editor on a 1080 x 1920 phone, its box arrived. The GL device exists (textures and
// surfaces need one) but no camera is drawn: the render hook is never installed.
bool OpenEditor(benchmark::State& state) {
    ResetStatics();
    Log::SetConsoleOutput(false);
    std::string error;
    if (!GraphicsDevice::IsReady() && !HeadlessGl::Init(1080, 1920, &error)) {
        state.SkipWithError(("no headless GL: " + error).c_str());
        return false;
    }
    Screen::SetSize(1080, 1920);
    SystemInfo::SetSystemMemorySize(2048);
    SystemInfo::SetGraphicsMemorySize(512);
    Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";
    Application::persistentDataPath = std::string(TIKO_BINARY_DIR) + "/bench-documents";
    InstallInputHooks();
    tiko::RegisterEditCharacterScene();
    if (!SceneManager::LoadSceneNow("EditCharacter_Velin")) {
        state.SkipWithError("the editor scene did not build");
        return false;
    }
    Frames(10 * 60);  // the box brings the character and input comes on
    return true;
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
    Vector2 left = BodyPoint(-250), right = BodyPoint(250);
    bool toRight = true;
    int spinningFrames = 0, frames = 0;

    for (auto _ : state) {
        // Flick again whenever the last flick has been fed, so the spin never dies down.
        if (!ScriptedInput::busy()) {
            ScriptedInput::Append(GestureScript::Drag(toRight ? left : right, toRight ? right : left, 0.15f, kFrame));
            toRight = !toRight;
        }
        PlayerLoop::RunFrame(kFrame, kFrame);
        ++frames;
        if (auto& turner = tiko::RotationManager3D::instance; turner && turner->rotateSpeed != 0.0f) ++spinningFrames;
    }
    state.counters["spinning_share"] = frames ? static_cast<double>(spinningFrames) / frames : 0.0;
    ScriptedInput::Clear();
    ResetStatics();
}
BENCHMARK(BM_EditorFrameSpinning)->Unit(benchmark::kMicrosecond);

}  // namespace
