/*
 * Builds a DesktopHost, registers a plug-in under each Java class name it should answer for, and
 * hands it to the Android bridge. In a web build, InstallWebHost adds the browser's plug-ins
 * before that hand-over. A frame hook then ticks HostViews and keeps HostOverlay in place.
 */
#include "desktop/InstallDesktopHost.h"

#include <memory>

#include "desktop/CameraRollPlugin.h"
#include "desktop/DesktopAdjust.h"
#include "desktop/DesktopAnalytics.h"
#include "desktop/DesktopDeviceInfo.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopLogging.h"
#include "desktop/DesktopNativeBridge.h"
#include "desktop/HostOverlay.h"
#include "desktop/HostViews.h"
#include "engine/android/AndroidBridge.h"
#include "engine/core/PlayerLoop.h"
#include "engine/runtime/Runtime.h"
#ifdef __EMSCRIPTEN__
#include "desktop/web/InstallWebHost.h"
#endif

namespace desktop {

void InstallDesktopHost() {
    // Only a DesktopHost already in place ends the call here; no host, or one of another type,
    // fails the cast and is replaced.
    if (std::dynamic_pointer_cast<DesktopHost>(engine::AndroidBridge::host())) return;
    auto host = std::make_shared<DesktopHost>();
    host->SetPlugin("com.vumokesh.NativeBridge", std::make_shared<DesktopNativeBridge>());
    host->SetPlugin("com.vumokesh.plugin.AndroidDeviceInfo", std::make_shared<DesktopDeviceInfo>());
    host->SetPlugin("com.vumokesh.plugin.AnalyticsManager", std::make_shared<DesktopAnalytics>());
    host->SetPlugin("com.vumokesh.plugin.AdjustHelper", std::make_shared<DesktopAdjust>());
    host->SetPlugin("com.vumokesh.Logging", std::make_shared<DesktopLogging>());
    auto cameraRoll = std::make_shared<CameraRollPlugin>();
    host->SetPlugin(CameraRollPlugin::kClassName, cameraRoll);
    // A photo taken just before quitting still reaches the album whole.
    engine::Runtime::AddShutdownHook([weak = std::weak_ptr<CameraRollPlugin>(cameraRoll)] {
        if (auto plugin = weak.lock()) plugin->Flush();
    });
#ifdef __EMSCRIPTEN__
    // Has to follow the registrations above, since it registers its own plug-ins under two of the
    // same names: the device info's and the camera roll's.
    InstallWebHost(*host);
#endif
    engine::AndroidBridge::SetHost(host);
    // Outlives the call, so installing again after another host was set doesn't add a second hook,
    // which would run Tick twice a frame.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // After the frame's updates, so a tap's message goes out in the frame it was made.
        engine::PlayerLoop::AddHook(engine::FramePhase::Tweens, [] {
            HostViews::Tick();
            HostOverlay::Ensure();
        });
    }
}

}  // namespace desktop
