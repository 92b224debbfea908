#pragma once

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as this frame sees it. Positions are pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;  // small and reused: the lowest index free when the finger went down
    Vector2 position{0, 0};
    Vector2 startPosition{0, 0};
    Vector2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    float downTime = 0;  // game time when the finger went down
    float timeHeld = 0;  // seconds since then
};

}  // namespace engine
