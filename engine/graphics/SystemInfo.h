#pragma once

#include <string>

namespace engine {

// Facts about the device, from the machine or the command line.
class SystemInfo {
public:
    static int systemMemorySize();    // MB
    static int graphicsMemorySize();  // MB
    static const std::string& deviceModel();
    // Multisampling level of the screen (1 = none).
    static int antiAliasing();

    static void SetSystemMemorySize(int mb);
    static void SetGraphicsMemorySize(int mb);
    static void SetDeviceModel(std::string model);
    static void SetAntiAliasing(int level);
};

}  // namespace engine
