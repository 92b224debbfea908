#include "desktop/InstallDesktopHost.h"

#include <memory>

#include "desktop/DesktopHost.h"
#include "engine/android/AndroidBridge.h"

namespace desktop {

void InstallDesktopHost() {
    if (std::dynamic_pointer_cast<DesktopHost>(engine::AndroidBridge::host())) return;
    engine::AndroidBridge::SetHost(std::make_shared<DesktopHost>());
}

}  // namespace desktop
