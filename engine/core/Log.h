#pragma once

#include <exception>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Builds a text from "{}" placeholders: Format("Stamp{} of {}", 3, name).
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::ostringstream out;
    size_t pos = 0;
    auto one = [&](const auto& value) {
        size_t at = pattern.find("{}", pos);
        if (at == std::string_view::npos) return;
        out << pattern.substr(pos, at - pos) << value;
        pos = at + 2;
    };
    (one(args), ...);
    out << pattern.substr(pos);
    return out.str();
}

// The engine's log: lines go to standard error and to every listener.
class Log {
  public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace,
                                        LogType type)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Assertion(std::string_view message);
    static void Exception(const std::exception& e);
    static void Exception(std::string_view message);
    static void Write(LogType type, std::string_view message);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Standard error output can be silenced (tests that expect errors); listeners still hear.
    static void SetConsoleOutput(bool on);
    static bool ConsoleOutput();
};

}  // namespace engine
