#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonNaming.h"
#include "engine/json/JsonNumber.h"

namespace engine {

// Builds records from a JSON object by property name. The key hook turns each property name
// into its JSON key ("BundleId" -> "bundle_id"); keys are then matched exactly or, failing
// that, without regard to case. Values of the wrong kind throw JsonError naming the key.
class JsonReader {
  public:
    // Throws JsonError when the value is not an object.
    explicit JsonReader(const JsonValue& object, KeyHook naming = {});
    // Parses the text; throws JsonError when it is not JSON or not an object.
    static JsonReader Parse(std::string_view text, KeyHook naming = {});
    // Every element of a JSON array text, each an object; throws JsonError otherwise.
    static std::vector<JsonReader> ParseArray(std::string_view text, KeyHook naming = {});

    const JsonValue& value() const { return *value_; }
    const KeyHook& naming() const { return naming_; }
    std::string KeyFor(std::string_view property) const {
        return JsonNaming::Apply(naming_, property);
    }

    // The value under the property's key; null when absent.
    const JsonValue* Find(std::string_view property) const;
    bool Has(std::string_view property) const { return Find(property) != nullptr; }

    // Absent or null gives the fallback.
    template <class T>
    T Get(std::string_view property, T fallback = T{}) const {
        const JsonValue* v = Find(property);
        if (!v || v->is_null()) return fallback;
        return Convert<T>(*v, KeyFor(property));
    }
    // Absent gives nothing; null gives nothing too.
    template <class T>
    std::optional<T> GetOptional(std::string_view property) const {
        const JsonValue* v = Find(property);
        if (!v || v->is_null()) return std::nullopt;
        return Convert<T>(*v, KeyFor(property));
    }
    // Absent or null throws JsonError.
    template <class T>
    T Require(std::string_view property) const {
        return Convert<T>(RequireValue(property), KeyFor(property));
    }

    // A nested object (absent throws JsonError), read with the same hook.
    JsonReader Object(std::string_view property) const;
    // A nested array of objects; absent or null gives an empty list.
    std::vector<JsonReader> Objects(std::string_view property) const;

    // An enumeration given as a member name (any case) or as its number. `names` is a list of
    // {name, value} pairs.
    template <class E, class Names>
    E GetEnum(std::string_view property, const Names& names, E fallback) const {
        const JsonValue* v = Find(property);
        if (!v || v->is_null()) return fallback;
        using Underlying = std::underlying_type_t<E>;
        if (v->is_number_integer()) {
            if (auto n = JsonNumber::Integer<Underlying>(*v)) return static_cast<E>(*n);
            throw JsonError("Cannot read '" + KeyFor(property) + "': " + v->dump() +
                            " is out of range.");
        }
        if (v->is_string()) {
            const auto& text = v->get_ref<const std::string&>();
            for (const auto& [name, value] : names)
                if (Json::EqualsIgnoreCase(name, text)) return value;
            // A number written as text still names the member.
            if (auto number = ParseInteger(text); number && std::in_range<Underlying>(*number))
                return static_cast<E>(*number);
            throw JsonError("Requested value '" + text + "' was not found for '" +
                            KeyFor(property) + "'.");
        }
        throw JsonError(WrongKind(*v, KeyFor(property), "enumeration"));
    }

    // Conversions used by Get; exposed for values read outside an object.
    template <class T>
    static T Convert(const JsonValue& v, const std::string& key);

  private:
    JsonReader(std::shared_ptr<const JsonValue> root, const JsonValue* value, KeyHook naming);
    const JsonValue& RequireValue(std::string_view property) const;
    static std::optional<int64_t> ParseInteger(const std::string& text);
    static std::optional<double> ParseNumber(const std::string& text);
    static std::string WrongKind(const JsonValue& v, const std::string& key, const char* wanted);
    static int64_t ToInteger(const JsonValue& v, const std::string& key);
    static double ToNumber(const JsonValue& v, const std::string& key);

    std::shared_ptr<const JsonValue> root_;  // keeps the document alive for nested readers
    const JsonValue* value_;
    KeyHook naming_;
};

template <>
bool JsonReader::Convert<bool>(const JsonValue& v, const std::string& key);
template <>
std::string JsonReader::Convert<std::string>(const JsonValue& v, const std::string& key);
template <>
int JsonReader::Convert<int>(const JsonValue& v, const std::string& key);
template <>
int64_t JsonReader::Convert<int64_t>(const JsonValue& v, const std::string& key);
template <>
float JsonReader::Convert<float>(const JsonValue& v, const std::string& key);
template <>
double JsonReader::Convert<double>(const JsonValue& v, const std::string& key);
template <>
JsonValue JsonReader::Convert<JsonValue>(const JsonValue& v, const std::string& key);
template <>
std::vector<std::string> JsonReader::Convert<std::vector<std::string>>(const JsonValue& v,
                                                                       const std::string& key);

}  // namespace engine
