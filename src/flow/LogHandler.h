#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tiko {

// The crash-report context: errors, failed assertions and exceptions the game logs go to the
// host's crash reporter as three texts each (the message, its stack trace, and where the game
// was), warnings and plain lines stay in the log.
class LogHandler {
  public:
    using Reporter = std::function<void(const std::string& text)>;
    // One line of the context text.
    using ContextPart = std::function<std::string()>;

    static inline bool isInited = false;
    // Set while the context text is being built, so a line logged meanwhile adds no context.
    static inline bool isBuildingAdditionalAppDataString = false;

    // Installs the listener once.
    static void Init();
    // The listener.
    static void SendDetailsToCrashLytics(const std::string& logString,
                                         const std::string& stackTrace, engine::LogType type);
    // "Current scene: <name>\nTime spent in app: <seconds>\n\n". When a part fails, the text
    // built so far stays and "Error while compiling additional data: <what>" ends it.
    static std::string GetAdditionalAppData();
    // The lines of the context text instead of the scene and the time; an empty list restores
    // those two.
    static void SetContextParts(std::vector<ContextPart> parts);

    // Where forwarded texts go instead of the host's crash reporter (through the host services);
    // an empty one restores the host's.
    static void SetReporter(Reporter reporter);

  private:
    static void Forward(const std::string& text);
};

}  // namespace tiko
