#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace desktop {

// Where the desktop's analytics and attribution go instead of the outside services: one JSON
// object a line, appended to "analytics.jsonl" in the documents folder. Nothing leaves the
// machine; the settings screen lists what is kept and deletes it.
class AnalyticsLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.1.jsonl";
    // The file is started afresh (the old one kept as "analytics.1.jsonl") past this size.
    static constexpr size_t kMaxBytes = 1024 * 1024;

    // Adds "time" (UTC, ISO 8601) in front of the record's own fields.
    static void Append(const engine::JsonValue& record);
    static std::string FilePath();
    static std::string OlderFilePath();

    // The records kept, oldest first (both files), and how many there are; a line that is not
    // a JSON object is skipped.
    static std::vector<engine::JsonValue> Records();
    static size_t Count();
    // Deletes both files; false (logged) when one of them could not be removed.
    static bool Clear();
    // Counts the clears in this process. (An append is an atomic write of the file, which the
    // documents folder's own rules store; a deletion is not.)
    static uint64_t clears();
};

}  // namespace desktop
