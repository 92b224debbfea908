#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The kinds of values that cross to the host and back.
enum class HostType { Void, Bool, Int, Long, Float, Double, String, Bytes, Object };

// A host object or class by handle; 0 is null. The class name travels with it so calls on it
// can be recorded and dispatched by class.
struct HostObject {
    int64_t handle = 0;
    std::string className;
    bool isClass = false;
    bool operator==(const HostObject&) const = default;
};

// One argument or result. std::monostate is "nothing": a void result or a null string.
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::vector<uint8_t>, HostObject>;

HostType TypeOf(const HostValue& value);
const char* TypeName(HostType type);
// The value as a call record writes it: true, 5, 5L, 1.5f, 1.5, "text" (JSON-quoted),
// bytes[1234], com.x.Y#3, null. A text longer than `maxText` bytes is cut there (at a character's
// start) and its length follows: "Exception: bo…" (2000000 bytes).
std::string ToText(const HostValue& value, size_t maxText = std::string::npos);
// The first `maxText` bytes of a text, never ending inside a UTF-8 character.
std::string CutText(const std::string& text, size_t maxText);
// The default answer of a type: false, 0, "", nothing.
HostValue DefaultValue(HostType type);

}  // namespace engine
