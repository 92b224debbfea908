#pragma once

#include <array>
#include <string>

#include "desktop/CameraRollPlugin.h"
#include "engine/android/BasicHost.h"

namespace desktop {

// The desktop's Android host: the plug-in classes the game calls exist here under their
// Android names, and every call is written to the log. What each call does on the desktop
// comes class by class; until then calls answer the type's default (false, 0, "").
class DesktopHost : public engine::BasicHost {
  public:
    static constexpr std::array<const char*, 6> kPluginClasses = {
        "com.vumokesh.NativeBridge",
        "com.vumokesh.plugin.AndroidDeviceInfo",
        "com.vumokesh.plugin.AnalyticsManager",
        "com.vumokesh.plugin.AdjustHelper",
        "com.vumokesh.Logging",
        "com.vumokesh.vumocamera.VumoCameraNativeBridge",
    };

    engine::HostValue Invoke(const engine::HostCall& call) override;
    CameraRollPlugin& cameraRoll() { return cameraRoll_; }

  protected:
    bool HasClass(const std::string& className) const override;
    engine::HostValue Answer(const engine::HostCall& call) override;

  private:
    CameraRollPlugin cameraRoll_;
};

}  // namespace desktop
