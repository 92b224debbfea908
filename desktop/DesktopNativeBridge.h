#pragma once

#include "desktop/DesktopPlugin.h"

namespace desktop {

// com.vumokesh.NativeBridge on the desktop: the tiles, web views, movies and settings screen
// become the desktop host's views (HostViews); crash details go to a log in the documents
// folder; there is no remote configuration, and the installation id is the desktop's own.
class DesktopNativeBridge : public DesktopPlugin {
  public:
    static constexpr const char* kCrashLog = "crash-details.log";
    engine::HostValue Answer(const engine::HostCall& call) override;
};

}  // namespace desktop
