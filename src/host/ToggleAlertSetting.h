#pragma once

#include "src/host/Setting.h"

namespace vumo::orvix {

// A toggle whose change the host confirms with the player first.
class ToggleAlertSetting : public Setting {
  public:
    ToggleAlertSetting(std::string name, bool defaultValue)
        : Setting(std::move(name)), DefaultValue(defaultValue) {}
    bool DefaultValue;
    SettingType Type() const override { return SettingType::ToggleAlert; }
    engine::JsonValue DefaultJson() const override { return DefaultValue; }
};

}  // namespace vumo::orvix
