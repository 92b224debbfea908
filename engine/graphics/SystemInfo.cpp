#include "engine/graphics/SystemInfo.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct State {
    int systemMemory = 2048;
    int graphicsMemory = 512;
    std::string model = "Desktop";
    int antiAliasing = 1;
};
State& S() {
    static State s;
    static const bool registered = (RegisterStaticReset(&s, [] { s = State(); }), true);
    (void)registered;
    return s;
}
}  // namespace

int SystemInfo::systemMemorySize() { return S().systemMemory; }
int SystemInfo::graphicsMemorySize() { return S().graphicsMemory; }
const std::string& SystemInfo::deviceModel() { return S().model; }
int SystemInfo::antiAliasing() { return S().antiAliasing; }
void SystemInfo::SetSystemMemorySize(int mb) { S().systemMemory = mb; }
void SystemInfo::SetGraphicsMemorySize(int mb) { S().graphicsMemory = mb; }
void SystemInfo::SetDeviceModel(std::string model) { S().model = std::move(model); }
void SystemInfo::SetAntiAliasing(int level) { S().antiAliasing = level < 1 ? 1 : level; }

}  // namespace engine
