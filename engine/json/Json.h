#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their keys in the order they were written or read: wire formats list their keys
// in a fixed order.
using JsonValue = nlohmann::ordered_json;

// Small helpers over nlohmann::json.
class Json {
  public:
    // One line, no spaces, UTF-8 as it is (invalid bytes become U+FFFD rather than failing).
    static std::string Compact(const JsonValue& value);
    static std::string Compact(const nlohmann::json& value);
    // Indented text for files people read.
    static std::string Pretty(const JsonValue& value);
    // Deeper nesting than this is refused: writing and walking values recurse.
    static constexpr int kMaxDepth = 200;
    // Throws JsonError with the reader's message (also for numbers beyond a double's range, for
    // nesting deeper than kMaxDepth, and for a NUL byte anywhere, which the reader would take
    // for the end of the text). Text that is not UTF-8 is refused by the reader itself.
    static JsonValue Parse(std::string_view text);
    // The same, into the plain value type the asset formats use.
    static nlohmann::json ParsePlain(std::string_view text);
    // The value of an object's key, matched exactly first and then without regard to case.
    // Null when absent or when `object` is not an object.
    static const JsonValue* FindKey(const JsonValue& object, std::string_view key);
    // ASCII letters compared without case.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    // A short name of a value's kind for error texts ("string", "number", ...).
    static std::string KindName(const JsonValue& value);
};

}  // namespace engine
