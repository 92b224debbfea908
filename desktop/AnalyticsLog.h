#pragma once

#include <string>

#include "engine/json/Json.h"

namespace desktop {

// Where the desktop's analytics and attribution go instead of the outside services: one JSON
// object a line, appended to "analytics.jsonl" in the documents folder. Nothing leaves the
// machine.
class AnalyticsLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // The file is started afresh (the old one kept as "analytics.1.jsonl") past this size.
    static constexpr size_t kMaxBytes = 1024 * 1024;

    // Adds "time" (UTC, ISO 8601) in front of the record's own fields.
    static void Append(const engine::JsonValue& record);
    static std::string FilePath();
};

}  // namespace desktop
