#pragma once

#include "desktop/DesktopDeviceInfo.h"

namespace desktop {

// com.vumokesh.plugin.AndroidDeviceInfo in a browser: the language, region and time zone the
// browser gives, its rounded memory where it says, the browser's platform for the hardware's
// names, and no camera (a page learns of cameras only by asking the player for one). The app's
// own facts and the per-install id (in the documents folder) are the desktop's.
class WebDeviceInfo : public DesktopDeviceInfo {
  public:
    engine::HostValue Answer(const engine::HostCall& call) override;
};

}  // namespace desktop
