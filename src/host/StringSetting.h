#pragma once

#include "src/host/Setting.h"

namespace vumo::orvix {

// A settings-screen entry that holds a text, with the text it starts with.
class StringSetting : public Setting {
  public:
    StringSetting(std::string name, std::string defaultValue)
        : Setting(std::move(name)), DefaultValue(std::move(defaultValue)) {}
    std::string DefaultValue;
    SettingType Type() const override { return SettingType::String; }
    engine::JsonValue DefaultJson() const override { return DefaultValue; }
};

}  // namespace vumo::orvix
