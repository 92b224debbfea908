/*
 * Listens to the engine log and passes errors, failed assertions and exceptions on as three
 * separate texts, in the order message, stack trace, context. The listener, the reporter and the
 * context parts live in one HandlerState, and Reset returns it and the two public flags to their
 * starting values. Each text goes through Forward, which picks the reporter that was set or else
 * the host facade.
 */
#include "src/flow/LogHandler.h"

#include <exception>
#include <sstream>

#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "src/host/Facade.h"

namespace tiko {

namespace {

struct HandlerState {
    int listener = 0;
    LogHandler::Reporter reporter;
    // A reporter that logs an error itself must not be fed its own line again.
    bool forwarding = false;
    std::vector<LogHandler::ContextPart> parts;
};

std::vector<LogHandler::ContextPart> DefaultParts() {
    // Both parts read the scene and the clock when they are called, so the values belong to the
    // moment of the error and not to the moment this list is made.
    return {[] { return "Current scene: " + engine::SceneManager::GetActiveScene().name + "\n"; },
            [] {
                std::ostringstream out;
                out << "Time spent in app: " << engine::Time::realtimeSinceStartup << "\n";
                return out.str();
            }};
}

HandlerState& State() {
    static HandlerState s;
    return s;
}

void Reset() {
    HandlerState& s = State();
    // The listener must go before the state is overwritten, because its id is kept only there; 0
    // means none was added.
    if (s.listener) engine::Log::RemoveListener(s.listener);
    s = HandlerState{};
    LogHandler::isInited = false;
    LogHandler::isBuildingAdditionalAppDataString = false;
}

}  // namespace

void LogHandler::Init() {
    engine::RegisterStaticReset(&isInited, Reset);
    if (isInited) return;
    isInited = true;
    State().listener = engine::Log::AddListener(
        [](const std::string& message, const std::string& stackTrace, engine::LogType type) {
            SendDetailsToCrashLytics(message, stackTrace, type);
        });
}

void LogHandler::SetReporter(Reporter reporter) {
    // Registered here as well as in Init, since a reporter may be set before Init runs and has to
    // be dropped by a reset too.
    engine::RegisterStaticReset(&isInited, Reset);
    State().reporter = std::move(reporter);
}

void LogHandler::SetContextParts(std::vector<ContextPart> parts) {
    engine::RegisterStaticReset(&isInited, Reset);
    State().parts = std::move(parts);
}

void LogHandler::SendDetailsToCrashLytics(const std::string& logString,
                                          const std::string& stackTrace, engine::LogType type) {
    using engine::LogType;
    if (type != LogType::Error && type != LogType::Assert && type != LogType::Exception) return;
    HandlerState& s = State();
    if (s.forwarding) return;
    s.forwarding = true;
    Forward(logString);
    Forward(stackTrace);
    Forward(GetAdditionalAppData());
    s.forwarding = false;
}

std::string LogHandler::GetAdditionalAppData() {
    if (isBuildingAdditionalAppDataString) return "";
    isBuildingAdditionalAppDataString = true;
    std::string text;
    const std::vector<ContextPart>& parts = State().parts;
    try {
        // The conditional yields a copy of the list, so a part that calls SetContextParts does not
        // disturb this loop.
        for (const ContextPart& part : parts.empty() ? DefaultParts() : parts) text += part();
        text += "\n";
    } catch (const std::exception& e) {
        // What was built so far stays: it is all the report has.
        text += "Error while compiling additional data: ";
        text += e.what();
    }
    isBuildingAdditionalAppDataString = false;
    return text;
}

void LogHandler::Forward(const std::string& text) {
    HandlerState& s = State();
    if (s.reporter) {
        s.reporter(text);
        return;
    }
    try {
        vumo::orvix::Facade::SendDetailsToCrashLytics(text);
    } catch (const std::exception& e) {
        // A listener must not throw into whoever logged; the line stays in the log.
        engine::Log::Warning(std::string("Crash details could not reach the host: ") + e.what());
    }
}

}  // namespace tiko
