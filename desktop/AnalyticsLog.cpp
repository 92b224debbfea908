/*
 * Stores usage events as text lines in two files under the persistent data folder. Append writes
 * to the current file and moves it over the older one once it has grown too large, so at most two
 * files exist. Records reads both back and Count parses them again on each call, because nothing
 * is cached. Clear removes both, and the only state held in memory is its counter.
 */
#include "desktop/AnalyticsLog.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/File.h"

namespace desktop {

namespace {
uint64_t g_clears = 0;

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The part of the time below one second, which strftime cannot print: 61,007 ms leaves 7,
    // written as "007".
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms.count()));
    return out;
}
}  // namespace

std::string AnalyticsLog::FilePath() {
    return engine::File::Combine(engine::Application::persistentDataPath, kFileName);
}

std::string AnalyticsLog::OlderFilePath() {
    return engine::File::Combine(engine::Application::persistentDataPath, kOlderFileName);
}

uint64_t AnalyticsLog::clears() {
    return g_clears;
}

std::vector<engine::JsonValue> AnalyticsLog::Records() {
    std::vector<engine::JsonValue> records;
    for (const std::string& path : {OlderFilePath(), FilePath()}) {
        std::string text, error;
        if (!engine::File::Exists(path)) continue;
        if (!engine::File::ReadAllText(path, text, &error)) {
            engine::Log::Warning("Couldn't read " + path + ": " + error);
            continue;
        }
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            // A last line without a newline runs to the end of the text, and the step past it ends
            // the loop.
            if (end == std::string::npos) end = text.size();
            // With exceptions off, a broken line parses to a value that is not an object, so it
            // costs only itself.
            engine::JsonValue record =
                engine::JsonValue::parse(text.substr(at, end - at), nullptr, false);
            if (record.is_object()) records.push_back(std::move(record));
            at = end + 1;
        }
    }
    return records;
}

size_t AnalyticsLog::Count() {
    return Records().size();
}

bool AnalyticsLog::Clear() {
    bool ok = true;
    for (const std::string& path : {FilePath(), OlderFilePath()}) {
        std::error_code ec;
        // A file that does not exist sets no error, so clearing an empty log succeeds.
        std::filesystem::remove(path, ec);
        if (ec) {
            engine::Log::Error("Couldn't delete " + path + ": " + ec.message());
            ok = false;
        }
    }
    // Counted even after a failure, since one of the two files may be gone.
    ++g_clears;
    engine::Log::Info(ok ? "Desktop host: the usage events kept here were deleted"
                         : "Desktop host: not every usage event could be deleted");
    return ok;
}

void AnalyticsLog::Append(const engine::JsonValue& record) {
    engine::JsonValue line = engine::JsonValue::object();
    line["time"] = UtcNow();
    // A record with its own "time" replaces the stamp set above.
    for (auto& [key, value] : record.items()) line[key] = value;
    std::string path = FilePath();
    std::error_code ec;
    // For a missing file file_size returns the largest value and sets ec, so ec has to be tested
    // after the call.
    if (std::filesystem::file_size(path, ec) > kMaxBytes && !ec) {
        // The rename replaces the previous older file, and its events are dropped.
        std::filesystem::rename(path, OlderFilePath(), ec);
    }
    if (!engine::File::AppendAllText(path, engine::Json::Compact(line) + "\n"))
        engine::Log::Warning("Couldn't add to " + path);
}

}  // namespace desktop
