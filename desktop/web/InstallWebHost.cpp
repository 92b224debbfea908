#include "desktop/web/InstallWebHost.h"

#include <memory>

#include "desktop/AnalyticsLog.h"
#include "desktop/CameraRollPlugin.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostViews.h"
#include "desktop/web/WebCameraRollPlugin.h"
#include "desktop/web/WebDeviceInfo.h"
#include "desktop/web/WebHostPage.h"
#include "engine/backends/web/WebPage.h"
#include "engine/core/PlayerLoop.h"

namespace desktop {

void InstallWebHost(DesktopHost& host) {
    host.SetPlugin("com.vumokesh.plugin.AndroidDeviceInfo", std::make_shared<WebDeviceInfo>());
    host.SetPlugin(CameraRollPlugin::kClassName, std::make_shared<WebCameraRollPlugin>());
    HostViews::SetPage(std::make_shared<WebHostPage>());
    engine::WebPage::TimesHidden();  // starts counting
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // Deleted usage events leave the browser's storage too: a deletion is no atomic write,
    // which the documents folder stores after its frame by itself. Stored once the writer is idle.
    engine::PlayerLoop::AddHook(engine::FramePhase::AfterFrame, [] {
        static uint64_t stored = 0;
        const uint64_t clears = AnalyticsLog::clears();
        if (clears != stored && engine::WebPage::StoreDocuments()) stored = clears;
    });
}

}  // namespace desktop
