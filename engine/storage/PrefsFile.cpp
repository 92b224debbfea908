/*
 * Turns the settings store's entries into the text of its JSON file and back. Parse checks the
 * shape of the document first and throws when it is wrong, while a single number that doesn't fit
 * costs only its own entry. Write wraps what EntriesToJson builds with the format version that
 * Parse demands. FloatToJson and FloatFromJson are a pair: the texts one writes are the ones the
 * other accepts, so change them together.
 */
#include "engine/storage/PrefsFile.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonNumber.h"

namespace engine {
namespace {

// Widening a float to double is exact, so narrowing it again on reading gives the same float.
JsonValue FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

// Nothing when the entry is a float but one that does not fit.
std::optional<float> FloatFromJson(const JsonValue& v, const std::string& key) {
    if (v.is_number()) return JsonNumber::Float(v);
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") return std::nanf("");
        if (s == "Infinity") return INFINITY;
        if (s == "-Infinity") return -INFINITY;
    }
    // Another kind or another text, such as "nan", rejects the whole file and not just this entry.
    throw JsonError("the entry \"" + key + "\" is malformed");
}

}  // namespace

// Entries gather in a local map, so a throw halfway returns no partial store, though `refused` may
// already hold some lines.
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
    auto refuse = [&](const std::string& key, const JsonValue& value) {
        if (refused)
            refused->push_back(Format("the entry \"{}\" holds {}, out of range for its kind", key,
                                      Json::Compact(value)));
    };
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const JsonValue& e = it.value();
        // Exactly one member: {"int": 1, "float": 2} would leave the kind open.
        if (!e.is_object() || e.size() != 1)
            throw JsonError("the entry \"" + it.key() + "\" is malformed");
        // {"int": 3000000000} is an integer beyond int and is refused; {"int": 1.5} fails this
        // test, matches no other branch and throws.
        if (auto i = e.find("int"); i != e.end() && i->is_number_integer()) {
            if (auto n = JsonNumber::Integer<int>(*i))
                out[it.key()] = *n;
            else
                refuse(it.key(), *i);
        } else if (auto f = e.find("float"); f != e.end()) {
            if (auto x = FloatFromJson(*f, it.key()))
                out[it.key()] = *x;
            else
                refuse(it.key(), *f);
        } else if (auto str = e.find("string"); str != e.end() && str->is_string()) {
            out[it.key()] = str->get<std::string>();
        } else {
            throw JsonError("the entry \"" + it.key() + "\" is malformed");
        }
    }
    return out;
}

std::string PrefsFile::Write(const Entries& entries) {
    JsonValue doc = {{"version", kFormatVersion}, {"entries", EntriesToJson(entries)}};
    return Json::Pretty(doc) + "\n";
}

JsonValue PrefsFile::EntriesToJson(const Entries& entries) {
    // Starts as an object so that an empty store is written as {} and not as null, which Parse
    // would reject.
    JsonValue all = JsonValue::object();
    for (const auto& [key, value] : entries) {
        // The last branch takes whatever is neither int nor float, so a new kind in Value needs
        // its own branch, or std::get throws.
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
