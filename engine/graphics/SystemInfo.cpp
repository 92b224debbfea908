/*
 * Stores what is known of the device in one process-wide State: memory sizes, names, sensors and
 * the antialiasing level. The getters read it and the setters overwrite it; nothing here asks the
 * hardware.
 */
#include "engine/graphics/SystemInfo.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct State {
    int systemMemory = 2048;
    int graphicsMemory = 512;
    std::string model = "Desktop";
    std::string name = "Desktop";
    bool accelerometer = false, gyroscope = false, locationService = false, vibration = false;
    int antiAliasing = 1;
};
State& S() {
    static State s;
    // Registers once, on first access, a reset that puts the defaults back. The comma expression
    // turns the call into a value that a static can be initialised with.
    static const bool registered = (RegisterStaticReset(&s, [] { s = State(); }), true);
    (void)registered;
    return s;
}
}  // namespace

int SystemInfo::systemMemorySize() {
    return S().systemMemory;
}
int SystemInfo::graphicsMemorySize() {
    return S().graphicsMemory;
}
const std::string& SystemInfo::deviceModel() {
    // A reference into the shared state: its text changes with SetDeviceModel or a reset, so copy
    // it to keep the old value.
    return S().model;
}
const std::string& SystemInfo::deviceName() {
    return S().name;
}
bool SystemInfo::supportsAccelerometer() {
    return S().accelerometer;
}
bool SystemInfo::supportsGyroscope() {
    return S().gyroscope;
}
bool SystemInfo::supportsLocationService() {
    return S().locationService;
}
bool SystemInfo::supportsVibration() {
    return S().vibration;
}
int SystemInfo::antiAliasing() {
    return S().antiAliasing;
}
void SystemInfo::SetSystemMemorySize(int mb) {
    S().systemMemory = mb;
}
void SystemInfo::SetGraphicsMemorySize(int mb) {
    S().graphicsMemory = mb;
}
void SystemInfo::SetDeviceModel(std::string model) {
    S().model = std::move(model);
}
void SystemInfo::SetDeviceName(std::string name) {
    S().name = std::move(name);
}
void SystemInfo::SetCapabilities(bool accelerometer, bool gyroscope, bool locationService,
                                 bool vibration) {
    State& s = S();
    s.accelerometer = accelerometer;
    s.gyroscope = gyroscope;
    s.locationService = locationService;
    s.vibration = vibration;
}
void SystemInfo::SetAntiAliasing(int level) {
    // Levels below 1 become 1, which means no multisampling: 0 is stored as 1, 4 stays 4.
    S().antiAliasing = level < 1 ? 1 : level;
}

}  // namespace engine
