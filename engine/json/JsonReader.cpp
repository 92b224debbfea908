/*
 * Reads typed values out of a JSON object by property name. A lookup turns the name into a key
 * with the naming hook, finds it through Json::FindKey and passes the value to a Convert
 * specialization, which accepts some loose forms, such as numbers written as text, and throws
 * JsonError for the rest. Readers for nested objects and array elements hold a pointer into the
 * same parsed document and share ownership of it, so they stay usable after the parent reader is
 * gone.
 */
#include "engine/json/JsonReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

// Copies the object into shared storage, so the caller's value need not outlive the reader.
JsonReader::JsonReader(const JsonValue& object, KeyHook naming)
    : JsonReader(std::make_shared<const JsonValue>(object), nullptr, std::move(naming)) {}

// A null value means the root itself; otherwise it must point inside root, since only root is kept
// alive. The fallback reads root_, not the moved-from parameter, which works because root_ is
// declared, and so initialized, before value_.
JsonReader::JsonReader(std::shared_ptr<const JsonValue> root, const JsonValue* value,
                       KeyHook naming)
    : root_(std::move(root)), value_(value ? value : root_.get()), naming_(std::move(naming)) {
    if (!value_->is_object())
        throw JsonError("Expected a JSON object but found " + Json::KindName(*value_) + ".");
}

JsonReader JsonReader::Parse(std::string_view text, KeyHook naming) {
    return JsonReader(std::make_shared<const JsonValue>(Json::Parse(text)), nullptr,
                      std::move(naming));
}

std::vector<JsonReader> JsonReader::ParseArray(std::string_view text, KeyHook naming) {
    auto root = std::make_shared<const JsonValue>(Json::Parse(text));
    if (!root->is_array())
        throw JsonError("Expected a JSON array but found " + Json::KindName(*root) + ".");
    std::vector<JsonReader> out;
    // Elements are not copied: each reader points into the one shared array. An element that is
    // not an object throws from the constructor, so no partial list is returned.
    for (const auto& item : *root) out.push_back(JsonReader(root, &item, naming));
    return out;
}

const JsonValue* JsonReader::Find(std::string_view property) const {
    return Json::FindKey(*value_, KeyFor(property));
}

// Absent and null both throw, but with different messages, so the error tells which one occurred.
const JsonValue& JsonReader::RequireValue(std::string_view property) const {
    const JsonValue* v = Find(property);
    if (!v) throw JsonError("Required property '" + KeyFor(property) + "' not found in JSON.");
    if (v->is_null())
        throw JsonError("Required property '" + KeyFor(property) +
                        "' expects a value but got null.");
    return *v;
}

JsonReader JsonReader::Object(std::string_view property) const {
    const JsonValue& v = RequireValue(property);
    if (!v.is_object()) throw JsonError(WrongKind(v, KeyFor(property), "object"));
    return JsonReader(root_, &v, naming_);
}

std::vector<JsonReader> JsonReader::Objects(std::string_view property) const {
    std::vector<JsonReader> out;
    const JsonValue* v = Find(property);
    if (!v || v->is_null()) return out;
    if (!v->is_array()) throw JsonError(WrongKind(*v, KeyFor(property), "array"));
    for (const auto& item : *v) {
        // Checked here although the constructor checks too, because this message can name the key.
        if (!item.is_object())
            throw JsonError(WrongKind(item, KeyFor(property), "array of objects"));
        out.push_back(JsonReader(root_, &item, naming_));
    }
    return out;
}

std::string JsonReader::WrongKind(const JsonValue& v, const std::string& key, const char* wanted) {
    return "Cannot read '" + key + "': expected " + wanted + " but found " + Json::KindName(v) +
           ".";
}

std::optional<int64_t> JsonReader::ParseInteger(const std::string& text) {
    // For empty text strtoll would leave end at the start, which equals the expected end, and the
    // text would pass as 0.
    if (text.empty()) return std::nullopt;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would look like a failure.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used: "12x" gives nothing, and so does "12 ", though strtoll skips
    // leading spaces.
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return n;
}

// Follows the same steps as ParseInteger. Text such as "1e400" overflows, sets errno and gives
// nothing.
std::optional<double> JsonReader::ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return d;
}

int64_t JsonReader::ToInteger(const JsonValue& v, const std::string& key) {
    if (v.is_number()) {
        // Whole floats are accepted, so 3.0 reads as 3 while 3.5 throws. An unsigned 2^63 is one
        // too large for int64_t and is reported as out of range.
        if (auto n = JsonNumber::Integer<int64_t>(v)) return *n;
        throw JsonError("Cannot read '" + key + "': " + v.dump() +
                        (v.is_number_float() ? " is not an integer." : " is out of range."));
    }
    if (v.is_string()) {
        if (auto n = ParseInteger(v.get_ref<const std::string&>())) return *n;
        throw JsonError("Cannot read '" + key + "': \"" + v.get_ref<const std::string&>() +
                        "\" is not an integer.");
    }
    throw JsonError(WrongKind(v, key, "integer"));
}

double JsonReader::ToNumber(const JsonValue& v, const std::string& key) {
    // Integers beyond 2^53 may be rounded to the nearest double.
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        // strtod also reads "nan", "inf" and hexadecimal; a record's number is none of them.
        if (auto d = ParseNumber(v.get_ref<const std::string&>()); d && std::isfinite(*d))
            return *d;
        throw JsonError("Cannot read '" + key + "': \"" + v.get_ref<const std::string&>() +
                        "\" is not a number.");
    }
    throw JsonError(WrongKind(v, key, "number"));
}

template <>
bool JsonReader::Convert<bool>(const JsonValue& v, const std::string& key) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (Json::EqualsIgnoreCase(s, "true")) return true;
        if (Json::EqualsIgnoreCase(s, "false")) return false;
    }
    // Any non-zero integer is true. Floats are not covered, so 1.0 throws, as does the string "1".
    if (v.is_number_unsigned()) return v.get<uint64_t>() != 0;
    if (v.is_number_integer()) return v.get<int64_t>() != 0;
    throw JsonError(WrongKind(v, key, "boolean"));
}

template <>
std::string JsonReader::Convert<std::string>(const JsonValue& v, const std::string& key) {
    if (v.is_string()) return v.get<std::string>();
    // Scalars become their JSON text: 5 gives "5" and true gives "true". Null, arrays and objects
    // throw.
    if (v.is_number() || v.is_boolean()) return v.dump();
    throw JsonError(WrongKind(v, key, "string"));
}

template <>
int64_t JsonReader::Convert<int64_t>(const JsonValue& v, const std::string& key) {
    return ToInteger(v, key);
}

template <>
int JsonReader::Convert<int>(const JsonValue& v, const std::string& key) {
    // Read at 64 bits first, so 3000000000 reaches the range check and throws instead of being
    // narrowed to a wrong int.
    int64_t n = ToInteger(v, key);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw JsonError("Cannot read '" + key + "': " + std::to_string(n) +
                        " does not fit a 32-bit integer.");
    return static_cast<int>(n);
}

template <>
double JsonReader::Convert<double>(const JsonValue& v, const std::string& key) {
    return ToNumber(v, key);
}

template <>
float JsonReader::Convert<float>(const JsonValue& v, const std::string& key) {
    double d = ToNumber(v, key);
    // Tested before the cast: 1e39 is a valid double but exceeds the largest float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw JsonError("Cannot read '" + key + "': " + v.dump() + " is out of range.");
    return static_cast<float>(d);
}

template <>
JsonValue JsonReader::Convert<JsonValue>(const JsonValue& v, const std::string&) {
    // A deep copy with the keys as they stand in the document; the naming hook is not applied.
    return v;
}

template <>
std::vector<std::string> JsonReader::Convert<std::vector<std::string>>(const JsonValue& v,
                                                                       const std::string& key) {
    if (!v.is_array()) throw JsonError(WrongKind(v, key, "array"));
    std::vector<std::string> out;
    // Elements follow the string rules, so ["a", 1] gives "a" and "1", and a null element throws.
    // The error names the array's key, not the element's position.
    for (const auto& item : v) out.push_back(Convert<std::string>(item, key));
    return out;
}

}  // namespace engine
