/*
 * Makes the browser page the backend for windowed and headless runs alike, and installs the
 * browser's file system, storage and audio decoder.
 */
#include "engine/backends/web/Install.h"

#include <memory>

#include "engine/backends/web/WebAudioDecoder.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/backends/web/WebFileSystem.h"
#include "engine/backends/web/WebStorage.h"
#include "engine/core/Application.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void InstallWebBackend() {
    static bool installed = false;
    // Later calls end here, so the factories and installs are set up once per process.
    if (installed) return;
    installed = true;
    Application::platform = "Web";
    auto page = [](const LaunchOptions&) -> std::unique_ptr<Backend> {
        return std::make_unique<WebBackend>();
    };
    // The page is the only place frames can go, scripted or not.
    Runtime::SetWindowedBackendFactory(page);
    Runtime::SetHeadlessBackendFactory(page);
    WebFileSystem::Install();
    WebStorage::Install();
    WebAudioDecoder::Install();
}

}  // namespace engine
