/*
 * Collects facts about a Linux machine from /proc, /sys and gethostname and pushes them into the
 * static state of Screen, SystemInfo and Application. Apply drives the work and calls the two
 * probes, which keep no state and answer 0 or NotReachable when they find nothing. Explicit launch
 * options take the place of probed values.
 */
#include "engine/graphics/DeviceFacts.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"

namespace engine {

int DeviceFacts::MachineMemoryMB() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    std::string unit;
    // Reads label, number and unit as one triple. "MemTotal: 16384000 kB" gives 16384000 / 1024 =
    // 16000.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    return 0;
}

NetworkReachability DeviceFacts::MachineReachability() {
    // A network interface other than the loopback that is up: the machine is on a local network.
    std::error_code ec;
    // With the error code overload, a missing directory gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string value;
        if (std::getline(state, value) && value == "up")
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

void DeviceFacts::Apply(const LaunchOptions& options, int screenWidth, int screenHeight,
                        float dpi) {
    Screen::SetSize(options.screenWidth.value_or(screenWidth),
                    options.screenHeight.value_or(screenHeight));
    Screen::SetDpi(options.dpi.value_or(dpi));
    int machine = MachineMemoryMB();
    // Zero means unknown and leaves the stored size alone. The option is written afterwards so
    // that it wins.
    if (machine > 0) SystemInfo::SetSystemMemorySize(machine);
    if (options.systemMemoryMB) SystemInfo::SetSystemMemorySize(*options.systemMemoryMB);
    if (options.graphicsMemoryMB) SystemInfo::SetGraphicsMemorySize(*options.graphicsMemoryMB);
    if (options.model) {
        SystemInfo::SetDeviceModel(*options.model);
    } else {
        std::ifstream dmi("/sys/devices/virtual/dmi/id/product_name");
        std::string product;
        if (std::getline(dmi, product) && !product.empty()) SystemInfo::SetDeviceModel(product);
    }
    char host[256] = {};
    // Passing one byte less than the zeroed array keeps a terminator even when the name is cut.
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) SystemInfo::SetDeviceName(host);
    Application::internetReachability = MachineReachability();
}

}  // namespace engine
