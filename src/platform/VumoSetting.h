#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vumo::platform {

// How the host's settings screen offers a setting.
enum class VumoSettingType : int32_t { Toggle = 0, String = 1, ToggleAlert = 2, Unknown = 3 };

inline constexpr std::pair<std::string_view, VumoSettingType> kVumoSettingTypeNames[] = {
    {"Toggle", VumoSettingType::Toggle},
    {"String", VumoSettingType::String},
    {"ToggleAlert", VumoSettingType::ToggleAlert},
    {"Unknown", VumoSettingType::Unknown},
};

// One setting of the platform data: the player switch's key, its kind and its default (for the
// toggles the text "true" or anything else).
struct VumoSetting {
    std::string Key;
    VumoSettingType Type = VumoSettingType::Unknown;
    std::string DefaultValue;

    VumoSetting() = default;
    VumoSetting(std::string key, VumoSettingType type, std::string defaultValue)
        : Key(std::move(key)), Type(type), DefaultValue(std::move(defaultValue)) {}
};

}  // namespace vumo::platform
