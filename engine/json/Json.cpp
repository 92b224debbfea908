/*
 * Converts between text and nlohmann values, and looks up keys in them. Both parse functions go
 * through ParseLimited, which turns the library's exceptions into JsonError, so a caller has one
 * type to catch. The writers pass the replace handler because dump would otherwise throw on text
 * that is not UTF-8.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"

namespace engine {

std::string Json::Compact(const JsonValue& value) {
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

std::string Json::Compact(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Json::Pretty(const JsonValue& value) {
    return value.dump(2, ' ', false, JsonValue::error_handler_t::replace);
}

namespace {

template <class Value>
Value ParseLimited(std::string_view text) {
    // Depth counts the containers already open: the outermost value reports 0, and an element
    // inside 200 nested arrays reports 200 and still passes. Throwing stops the parse at once,
    // while returning false would only drop the value. JsonError is no nlohmann exception, so the
    // catch below lets it through unchanged.
    auto limit = [](int depth, typename Value::parse_event_t, Value&) {
        if (depth > Json::kMaxDepth)
            throw JsonError("JSON nested deeper than " + std::to_string(Json::kMaxDepth) +
                            " levels");
        return true;
    };
    // The reader takes a NUL byte for the end of the text: whatever follows would be ignored.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw JsonError(Format("a NUL byte at offset {}; JSON text holds none", nul));
    try {
        return Value::parse(text, limit);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what());
    }
}

}  // namespace

JsonValue Json::Parse(std::string_view text) {
    return ParseLimited<JsonValue>(text);
}

nlohmann::json Json::ParsePlain(std::string_view text) {
    return ParseLimited<nlohmann::json>(text);
}

// Only A to Z are folded, so "ID" equals "id" but accented letters must match byte for byte.
bool Json::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const JsonValue* Json::FindKey(const JsonValue& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    // The exact match goes first so that, with both "Id" and "id" present, each stays reachable;
    // otherwise the first match in key order wins.
    auto exact = object.find(key);
    if (exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoreCase(it.key(), key)) return &it.value();
    return nullptr;
}

std::string Json::KindName(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::null:
            return "null";
        case JsonValue::value_t::object:
            return "object";
        case JsonValue::value_t::array:
            return "array";
        case JsonValue::value_t::string:
            return "string";
        case JsonValue::value_t::boolean:
            return "boolean";
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed;
        // both read as "integer".
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
            return "integer";
        case JsonValue::value_t::number_float:
            return "number";
        case JsonValue::value_t::binary:
            return "binary";
        case JsonValue::value_t::discarded:
            return "discarded";
    }
    return "value";
}

}  // namespace engine
