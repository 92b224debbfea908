#pragma once

#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/json/JsonNaming.h"

namespace engine {

// Writes a record as a JSON object, one property at a time in the order given. The key hook
// renames each property and the keys of objects and maps set as values, so a nested record or
// map follows the same naming.
class JsonWriter {
  public:
    explicit JsonWriter(KeyHook naming = {}) : naming_(std::move(naming)) {}

    JsonWriter& Set(std::string_view property, const JsonValue& value) {
        object_[JsonNaming::Apply(naming_, property)] = JsonNaming::RenameKeys(value, naming_);
        return *this;
    }
    // A nested record written by another writer keeps its own keys.
    JsonWriter& Set(std::string_view property, const JsonWriter& record) {
        object_[JsonNaming::Apply(naming_, property)] = record.value();
        return *this;
    }

    const JsonValue& value() const { return object_; }
    std::string ToString() const { return Json::Compact(object_); }

  private:
    KeyHook naming_;
    JsonValue object_ = JsonValue::object();
};

}  // namespace engine
