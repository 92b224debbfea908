/*
 * Writes tracked events to the analytics log, with or without a JSON object of properties. Parse
 * errors are rethrown as host exceptions, so the caller sees one exception type.
 */
#include "desktop/DesktopAnalytics.h"

#include "desktop/AnalyticsLog.h"
#include "engine/json/JsonError.h"

namespace desktop {

engine::HostValue DesktopAnalytics::Answer(const engine::HostCall& call) {
    if (call.name == "trackEvent") {
        AnalyticsLog::Append({{"event", StringArg(call, 0)}});
        return std::monostate{};
    }
    if (call.name == "trackEventWithProperties") {
        engine::JsonValue properties;
        try {
            properties = engine::Json::Parse(StringArg(call, 1));
        } catch (const engine::JsonError& e) {
            throw engine::HostException(std::string("org.json.JSONException: ") + e.what());
        }
        // Text such as "[1]" or "3" parses well but has no named fields; it is refused before
        // anything is appended.
        if (!properties.is_object())
            throw engine::HostException("org.json.JSONException: the properties are not an object");
        AnalyticsLog::Append({{"event", StringArg(call, 0)}, {"properties", properties}});
        return std::monostate{};
    }
    NoSuchMethod(call);
}

}  // namespace desktop
