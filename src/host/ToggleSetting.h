#pragma once

#include "src/host/Setting.h"

namespace vumo::orvix {

// A settings-screen switch, on or off, with the position it starts in.
class ToggleSetting : public Setting {
  public:
    ToggleSetting(std::string name, bool defaultValue)
        : Setting(std::move(name)), DefaultValue(defaultValue) {}
    bool DefaultValue;
    SettingType Type() const override { return SettingType::Toggle; }
    engine::JsonValue DefaultJson() const override { return DefaultValue; }
};

}  // namespace vumo::orvix
