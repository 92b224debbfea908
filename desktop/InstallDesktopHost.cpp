#include "desktop/InstallDesktopHost.h"

#include <memory>

#include "desktop/DesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/runtime/Runtime.h"

namespace desktop {

void InstallDesktopHost() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // A photo taken just before quitting still reaches the album whole.
        engine::Runtime::AddShutdownHook([] {
            if (auto host = std::dynamic_pointer_cast<DesktopHost>(engine::AndroidBridge::host()))
                host->cameraRoll().Flush();
        });
    }
    if (std::dynamic_pointer_cast<DesktopHost>(engine::AndroidBridge::host())) return;
    engine::AndroidBridge::SetHost(std::make_shared<DesktopHost>());
}

}  // namespace desktop
