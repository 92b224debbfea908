#pragma once

#include <exception>
#include <string_view>

namespace vumo::orvix {

// The library's own diagnostics, silent in this configuration: the few lines that matter are
// written straight to the engine's log where they happen.
class DebugUtil {
  public:
    static void Log(std::string_view) {}
    static void Log(std::string_view, const void*) {}
    static void LogWarning(std::string_view) {}
    static void LogWarning(std::string_view, const void*) {}
    static void LogError(std::string_view) {}
    static void LogError(std::string_view, const void*) {}
    static void LogException(const std::exception&) {}
    static void LogException(const std::exception&, const void*) {}
};

}  // namespace vumo::orvix
