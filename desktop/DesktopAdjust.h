#pragma once

#include "desktop/DesktopPlugin.h"

namespace desktop {

// com.vumokesh.plugin.AdjustHelper: attribution events and purchases go to the analytics file.
class DesktopAdjust : public DesktopPlugin {
  public:
    engine::HostValue Answer(const engine::HostCall& call) override;
};

}  // namespace desktop
