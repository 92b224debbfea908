/*
 * Logs the device's memory sizes and then decides once, on waking, whether anti-aliasing is
 * raised.
 */
#include "src/flow/IntroScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"

namespace tiko {

void IntroScene::Awake() {
    using engine::SystemInfo;
    const int system = SystemInfo::systemMemorySize();
    const int graphics = SystemInfo::graphicsMemorySize();
    engine::Log::Info("\nSystem Memory: " + std::to_string(system) +
                      "\nGraphics Memory: " + std::to_string(graphics));
    if (SystemInfo::deviceModel().find("KFTT") != std::string::npos) return;
    // Both sides must be within 1000 pixels to stop here: 1920 by 900 still goes on to the memory
    // test.
    if (engine::Screen::height() <= 1000 && engine::Screen::width() <= 1000) return;
    if (graphics + system > kMemoryForAntiAliasingMB) SystemInfo::SetAntiAliasing(2);
}

}  // namespace tiko
