#include "engine/graphics/DeviceFacts.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"

namespace engine {

int DeviceFacts::MachineMemoryMB() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    return 0;
}

void DeviceFacts::Apply(const LaunchOptions& options, int screenWidth, int screenHeight, float dpi) {
    Screen::SetSize(options.screenWidth.value_or(screenWidth), options.screenHeight.value_or(screenHeight));
    Screen::SetDpi(options.dpi.value_or(dpi));
    int machine = MachineMemoryMB();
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
}

}  // namespace engine
