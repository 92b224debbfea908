#include "desktop/DesktopCrashLog.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"

namespace desktop {

std::string DesktopCrashLog::Path() {
    return (std::filesystem::path(engine::Application::persistentDataPath) / kFileName).string();
}

bool DesktopCrashLog::Append(const std::string& text) {
    if (engine::Application::persistentDataPath.empty()) return false;
    // Appended and flushed at once: the next thing may be the crash itself.
    std::ofstream out(Path(), std::ios::app | std::ios::binary);
    if (!out) return false;
    out << text;
    if (text.empty() || text.back() != '\n') out << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace desktop
