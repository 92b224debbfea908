#pragma once

#include <cstdint>
#include <string>

#include "desktop/DesktopPlugin.h"

namespace desktop {

// com.vumokesh.plugin.AndroidDeviceInfo from this machine: memory from /proc/meminfo, the
// language and country from the locale, the time zone, the hardware's names, a per-install id
// in the documents folder, and the cameras under /dev.
class DesktopDeviceInfo : public DesktopPlugin {
  public:
    engine::HostValue Answer(const engine::HostCall& call) override;

    static int64_t TotalMemory();
    static int64_t AvailableMemory();
    // The machine is short of memory: less than a twentieth of it, or of 256 MB, is free.
    static bool IsLowMemory();
    // "de_DE.UTF-8" gives "de" and "DE"; no locale gives "en" and "".
    static std::string Language();
    static std::string Country();
    static std::string TimeZone();
    static std::string Architecture();
    static int OSVersion();
    static bool HasCamera();
    // Marks the apps of a JSON app list that are installed here: only this game itself.
    static std::string InstalledApps(const std::string& appListJson);

  private:
    static std::string LocaleName();
};

}  // namespace desktop
