/*
 * Sorts screen shapes into three classes; a zero value means Normal.
 */
#pragma once

#include <cstdint>

namespace vumo::orvix {

enum class DeviceAspectRatioType : int32_t { Normal = 0, ExtraTall = 1, ExtraWide = 2 };

}  // namespace vumo::orvix
