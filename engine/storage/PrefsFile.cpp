/*
 * Turns the settings entries into JSON text and back. Write puts the object built by EntriesToJson
 * beside the format version. Parse checks that outer frame first and throws JsonError if it does
 * not hold, then hands the entries one at a time to ReadEntry, which gives back either a value or
 * a sentence saying why there is none. A bad frame thus costs the whole text, a bad entry only
 * itself.
 */
#include "engine/storage/PrefsFile.h"

#include <cmath>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonNumber.h"

namespace engine {
namespace {

// Widening to double is exact, so a finite float can come back unchanged: 0.1f is held as about
// 0.100000001490116, not as 0.1. The special values become texts that SpecialFloat must match
// letter for letter.
JsonValue FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

// The texts that stand for the floats JSON cannot write.
std::optional<float> SpecialFloat(const JsonValue& v) {
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::nanf("");
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
    return std::nullopt;
}

// What one entry holds, or why it cannot be read as its kind.
std::variant<PrefsFile::Value, std::string> ReadEntry(const std::string& key, const JsonValue& e) {
    // Exactly one member is required, so begin() below is valid and the kind is never ambiguous:
    // {} and {"int": 1, "float": 2} are both refused.
    if (!e.is_object() || e.size() != 1)
        return Format(
            "the entry \"{}\" is {}, not one of {\"int\": n}, {\"float\": x}, "
            "{\"string\": text}",
            key, Json::Compact(e));
    const std::string& kind = e.begin().key();
    const JsonValue& v = e.begin().value();
    auto outOfRange = [&] {
        return Format("the entry \"{}\" holds {}, out of range for its kind", key,
                      Json::Compact(v));
    };
    auto notA = [&](const char* what) {
        return Format("the entry \"{}\" holds {}, not {}", key, Json::Compact(v), what);
    };
    if (kind == "int") {
        if (!v.is_number()) return notA("a whole number");
        if (auto n = JsonNumber::Integer<int>(v)) return PrefsFile::Value(*n);
        // 1.5 is no whole number; 1e20 and 2^40 are whole numbers too large.
        if (v.is_number_float() && std::isfinite(v.get<double>()) &&
            v.get<double>() != std::floor(v.get<double>()))
            return notA("a whole number");
        return outOfRange();
    }
    if (kind == "float") {
        // The special texts are tried before the number test, which would refuse them as strings.
        // Any other text, such as "nan", goes on to that test and is refused.
        if (auto special = SpecialFloat(v)) return PrefsFile::Value(*special);
        if (!v.is_number()) return notA("a number");
        if (auto x = JsonNumber::Float(v)) return PrefsFile::Value(*x);
        return outOfRange();
    }
    if (kind == "string") {
        if (!v.is_string()) return notA("a text");
        // The explicit Value matters: a bare std::string returned here would become the variant's
        // other alternative and be taken for a refusal.
        return PrefsFile::Value(v.get<std::string>());
    }
    return Format("the entry \"{}\" is of the unknown kind \"{}\"", key, kind);
}

}  // namespace

PrefsFile::Entries PrefsFile::Parse(std::string_view text, std::vector<std::string>* refused) {
    JsonValue doc = Json::Parse(text);
    if (!doc.is_object()) throw JsonError("the file does not hold a JSON object");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        throw JsonError("the file has no format version");
    // Compared as the number written: 4294967297 is not version 1.
    if (JsonNumber::Integer<int>(*version) != kFormatVersion)
        throw JsonError(Format("the file has format version {}, this program reads {}",
                               version->dump(), kFormatVersion));
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) throw JsonError("the file has no entries");
    Entries out;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        auto read = ReadEntry(it.key(), it.value());
        if (auto* value = std::get_if<Value>(&read))
            out[it.key()] = std::move(*value);
        else if (refused)
            refused->push_back(std::move(std::get<std::string>(read)));
    }
    return out;
}

std::string PrefsFile::Write(const Entries& entries) {
    JsonValue doc = {{"version", kFormatVersion}, {"entries", EntriesToJson(entries)}};
    return Json::Pretty(doc) + "\n";
}

JsonValue PrefsFile::EntriesToJson(const Entries& entries) {
    // Starts as an object, not null, so that an empty store is written as {} and Parse still finds
    // its "entries".
    JsonValue all = JsonValue::object();
    // Each value becomes a one-member object such as {"int": 3}, the shape ReadEntry demands. The
    // last branch takes whatever is neither int nor float for a string, so a fourth kind in Value
    // would make std::get throw.
    for (const auto& [key, value] : entries) {
        if (auto* i = std::get_if<int>(&value))
            all[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            all[key] = {{"float", FloatToJson(*f)}};
        else
            all[key] = {{"string", std::get<std::string>(value)}};
    }
    return all;
}

}  // namespace engine
