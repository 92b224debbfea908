#pragma once

#include <cstdint>

namespace tiko {

// The open tool menu. The editor only enters Paint, Faceparts, Stamps and None; Headparts and
// Accessories exist as keys of the gesture router's layer table.
enum class MenuState : int32_t {
    Paint = 0,
    Headparts = 1,
    Faceparts = 2,
    Stamps = 3,
    Accessories = 4,
    None = 5,
};

}  // namespace tiko
