#pragma once

#include "desktop/DesktopPlugin.h"

namespace desktop {

// com.vumokesh.plugin.AnalyticsManager: events go to the analytics file.
class DesktopAnalytics : public DesktopPlugin {
  public:
    engine::HostValue Answer(const engine::HostCall& call) override;
};

}  // namespace desktop
