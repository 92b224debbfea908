#pragma once

#include <cstdint>

namespace vumo::camera {

// How a pick from the album ended.
enum class LoadState : int32_t { Failed = 0, Busy = 1, Cancelled = 2, Success = 3 };

}  // namespace vumo::camera
