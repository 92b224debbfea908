#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

// Turns a property name into the key a JSON text uses for it. An empty hook keeps names as
// they are.
using KeyHook = std::function<std::string(std::string_view propertyName)>;

// The key-naming rules of our JSON texts: the web service's snake case, and renaming every key
// of a value by a hook.
class JsonNaming {
  public:
    // Every upper-case letter after the first character gets "_" before it; every letter is
    // written in lower case. Nothing else changes, spaces included: "Location Service" gives
    // "location _service", as the web service expects.
    static std::string SnakeCase(std::string_view name);
    static KeyHook SnakeCaseHook() { return &SnakeCase; }
    static std::string Apply(const KeyHook& hook, std::string_view name) {
        return hook ? hook(name) : std::string(name);
    }
    // The same value with the hook applied to the keys of every object in it, at any depth
    // (records and maps alike). Strings are left alone, also when they hold JSON text.
    static JsonValue RenameKeys(const JsonValue& value, const KeyHook& hook);
};

}  // namespace engine
