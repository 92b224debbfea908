/*
 * Registers, once per process, a factory that gives the runtime a new HeadlessGlBackend for
 * headless runs; later calls return at the static flag.
 */
#include "engine/backends/headless/Install.h"

#include <memory>

#include "engine/backends/headless/HeadlessGlBackend.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void InstallHeadlessBackend() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime::SetHeadlessBackendFactory([](const LaunchOptions&) -> std::unique_ptr<Backend> {
        return std::make_unique<HeadlessGlBackend>();
    });
}

}  // namespace engine
