#pragma once

#include <cstdint>

namespace vumo::orvix {

// How a screen's shape counts for the host's layouts: ExtraTall when its short side is under
// half its long side in portrait, ExtraWide the same in landscape, else Normal.
enum class DeviceAspectRatioType : int32_t { Normal = 0, ExtraTall = 1, ExtraWide = 2 };

}  // namespace vumo::orvix
