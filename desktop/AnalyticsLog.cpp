/*
 * Turns a record into one compact JSON line stamped with the UTC time and appends it to a log
 * file. Append builds the whole line first, then moves a file that has grown past the limit out of
 * the way, and writes last, so the new line lands in the fresh file.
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
std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    // Pads the milliseconds to three digits: 7 ms is written ".007Z", not ".7Z".
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms.count()));
    return out;
}
}  // namespace

std::string AnalyticsLog::FilePath() {
    return engine::File::Combine(engine::Application::persistentDataPath, kFileName);
}

void AnalyticsLog::Append(const engine::JsonValue& record) {
    engine::JsonValue line = engine::JsonValue::object();
    line["time"] = UtcNow();
    // Copied after the stamp, so a record with its own "time" field replaces it.
    for (auto& [key, value] : record.items()) line[key] = value;
    std::string path = FilePath();
    std::error_code ec;
    // A missing file makes file_size return the largest value and set ec, so !ec keeps the first
    // append from trying to rename it. The size is checked before writing, so the file can pass
    // the limit by its last line.
    if (std::filesystem::file_size(path, ec) > kMaxBytes && !ec) {
        std::filesystem::rename(
            path,
            engine::File::Combine(engine::Application::persistentDataPath, "analytics.1.jsonl"),
            ec);
    }
    if (!engine::File::AppendAllText(path, engine::Json::Compact(line) + "\n"))
        engine::Log::Warning("Couldn't add to " + path);
}

}  // namespace desktop
