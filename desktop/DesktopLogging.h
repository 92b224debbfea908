#pragma once

#include "desktop/DesktopPlugin.h"

namespace desktop {

// com.vumokesh.Logging: the host's own debug logging, a switch the desktop keeps.
class DesktopLogging : public DesktopPlugin {
  public:
    engine::HostValue Answer(const engine::HostCall& call) override;

  private:
    bool debugging_ = false;
};

}  // namespace desktop
