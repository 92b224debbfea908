#pragma once

#include <string>

namespace engine {

// Facts about the device, from the machine or the command line.
class SystemInfo {
  public:
    static int systemMemorySize();    // MB
    static int graphicsMemorySize();  // MB
    static const std::string& deviceModel();
    // The name the owner gave the device (the host name on a desktop).
    static const std::string& deviceName();
    // Sensors and motors the device has; a desktop has none of them.
    static bool supportsAccelerometer();
    static bool supportsGyroscope();
    static bool supportsLocationService();
    static bool supportsVibration();
    // Multisampling level of the screen (1 = none).
    static int antiAliasing();

    static void SetSystemMemorySize(int mb);
    static void SetGraphicsMemorySize(int mb);
    static void SetDeviceModel(std::string model);
    static void SetDeviceName(std::string name);
    static void SetCapabilities(bool accelerometer, bool gyroscope, bool locationService,
                                bool vibration);
    static void SetAntiAliasing(int level);
};

}  // namespace engine
