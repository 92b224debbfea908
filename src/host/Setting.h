#pragma once

#include <string>

#include "engine/json/Json.h"
#include "src/host/SettingType.h"

namespace vumo::orvix {

// One setting the host's settings screen offers, under the player switch's key.
class Setting {
  public:
    explicit Setting(std::string name) : Name(std::move(name)) {}
    virtual ~Setting() = default;

    std::string Name;
    virtual SettingType Type() const { return SettingType::Unknown; }
    // The default as the settings JSON carries it (true / false, or a text).
    virtual engine::JsonValue DefaultJson() const { return nullptr; }
};

}  // namespace vumo::orvix
