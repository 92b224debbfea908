#pragma once

#include <string>

namespace desktop {

// The desktop's crash reporter: what the game hands the host's crash reporter (an error, its
// stack trace, where the game was) is appended to "crash.log" in the documents folder, where a
// parent or a developer can find it.
class DesktopCrashLog {
  public:
    static constexpr const char* kFileName = "crash.log";

    static std::string Path();
    // Appends one text, ending it with a line break; false when the file can't be written.
    static bool Append(const std::string& text);
};

}  // namespace desktop
