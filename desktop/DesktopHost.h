#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "desktop/DesktopPlugin.h"
#include "engine/android/BasicHost.h"

namespace desktop {

// The desktop's Android host: the plug-in classes the game calls exist here under their
// Android names, and every call is written to the log. Each class's calls go to the plug-in
// registered for it (the desktop's own tiles, panels, settings screen, device facts, analytics
// file); a class without one answers the type's default (false, 0, "").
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

    // The plug-in that answers the calls on a class (replacing an earlier one).
    void SetPlugin(const std::string& className, std::shared_ptr<DesktopPlugin> plugin);

  protected:
    bool HasClass(const std::string& className) const override;
    engine::HostValue Answer(const engine::HostCall& call) override;

  private:
    std::map<std::string, std::shared_ptr<DesktopPlugin>> plugins_;
};

}  // namespace desktop
