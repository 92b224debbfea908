#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/android/BasicHost.h"

namespace tiko::test {

// A desktop platform data with every tile and the three player switches, for host-services tests.
inline constexpr const char* kHostPlatformData = R"({
    "Vendor": "GooglePlay", "SettingsEnabled": true, "ParentsEnabled": true, "PromoEnabled": true,
    "IsTrackingEnabled": true, "AnalyticsMode": "Debug",
    "ParentsURL": "https://example.org/for-parents/tiko",
    "Settings": [{"Key": "music_enabled", "Type": "Toggle", "DefaultValue": "true"},
                 {"Key": "parents_enabled", "Type": "Toggle", "DefaultValue": "true"},
                 {"Key": "cross_promotion_enabled", "Type": "ToggleAlert", "DefaultValue": "true"}]})";

// The host calls made so far as text, object handles left out so that runs compare.
inline std::vector<std::string> HostCallLines(const engine::BasicHost& host) {
    static const std::regex kHandle("#[0-9]+");
    std::vector<std::string> out;
    for (const auto& c : host.calls())
        if (c.kind == engine::HostCall::Kind::Call || c.kind == engine::HostCall::Kind::CallStatic)
            out.push_back(std::regex_replace(c.ToString(), kHandle, ""));
    return out;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace tiko::test
