#pragma once

#include <cstdint>

namespace tiko {

// Where the box is in its cycle.
enum class BoxAnimationState : int32_t {
    SlidingIn = 0,
    SlidingOut = 1,
    OnScreen = 2,
    OffScreen = 3,
};

}  // namespace tiko
