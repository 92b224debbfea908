#include "engine/backends/sdl/Install.h"

#include <memory>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlWindowBackend.h"
#include "engine/core/PlayerLoop.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void InstallSdlBackend() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime::SetWindowedBackendFactory([](const LaunchOptions&) -> std::unique_ptr<Backend> {
        if (!SdlWindowBackend::DisplayAvailable()) return nullptr;  // falls back to headless
        return std::make_unique<SdlWindowBackend>();
    });
    // The input hooks run at -40 (scripted touches), -20 (the input queue), -10 (gestures).
    PlayerLoop::AddHook(
        FramePhase::Input, [] { SdlInput::Update(); }, -30);
}

}  // namespace engine
