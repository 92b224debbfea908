#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

// The key-value store's file: {"version": 1, "entries": {"key": {"int": 3}, "other":
// {"float": 0.5}, "name": {"string": "Eye_7"}}}. Floats that JSON cannot write are the texts
// "NaN", "Infinity" and "-Infinity".
class PrefsFile {
  public:
    static constexpr int kFormatVersion = 1;
    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // The entries of a store file. Throws JsonError when the text is not a store file this
    // program reads (not JSON, no version, no entries). An entry that does not read as its
    // kind (a text where an int belongs, an int beyond 32 bits, a float beyond a float's range,
    // an unknown kind) is left out and described in `refused`, if given: reading it gives the
    // default, and the rest of the store is kept.
    static Entries Parse(std::string_view text, std::vector<std::string>* refused = nullptr);
    static std::string Write(const Entries& entries);
    // The "entries" object of the file.
    static JsonValue EntriesToJson(const Entries& entries);
};

}  // namespace engine
