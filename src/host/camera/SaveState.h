#pragma once

#include <cstdint>

namespace vumo::camera {

// How a save to the album ended.
enum class SaveState : int32_t { Failed = 0, Busy = 1, Denied = 2, Success = 3 };

}  // namespace vumo::camera
