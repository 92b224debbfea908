#pragma once

// The benchmarks' editor: the real scene on a 1080 x 1920 phone with 2 GB, its box arrived. The
// GL device exists (textures and surfaces need one) but no camera is drawn: the render hook is
// never installed. Benchmarks that include this define TIKO_BINARY_DIR.
#include <string>

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/runtime/Runtime.h"
#include "src/scenes/EditCharacterScene.h"

namespace tiko::bench {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame(kFrame, kFrame);
}

// Empty when the editor is open and its character has arrived (after `settleFrames`, enough for
// the box to bring it); otherwise why not.
inline std::string OpenEditorOnAPhone(int settleFrames = 10 * 60) {
    using namespace engine;
    ResetStatics();
    // The game's process keeps large blocks off the heap; so does this one.
    Runtime::KeepLargeBlocksOffTheHeap();
    Log::SetConsoleOutput(false);
    std::string error;
    if (!GraphicsDevice::IsReady() && !HeadlessGl::Init(1080, 1920, &error))
        return "no headless GL: " + error;
    Screen::SetSize(1080, 1920);
    SystemInfo::SetSystemMemorySize(2048);
    SystemInfo::SetGraphicsMemorySize(512);
    Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";
    Application::persistentDataPath = std::string(TIKO_BINARY_DIR) + "/bench-documents";
    InstallInputHooks();
    tiko::RegisterEditCharacterScene();
    if (!SceneManager::LoadSceneNow("EditCharacter_Velin")) return "the editor scene did not build";
    Frames(settleFrames);  // the box brings the character and input comes on
    return {};
}

}  // namespace tiko::bench
