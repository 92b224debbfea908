#pragma once

#include <cstdint>

namespace vumo::orvix {

// How the host's settings screen shows a setting. Numbered differently from the platform
// data's entry types.
enum class SettingType : int32_t { Unknown = 0, Toggle = 1, String = 2, ToggleAlert = 3 };

}  // namespace vumo::orvix
