#pragma once

#include <cstdint>

namespace vumo::camera {

// Whether the game may write to the album.
enum class AccessState : int32_t { Authorized = 0, Denied = 1, NotRequested = 2 };

}  // namespace vumo::camera
