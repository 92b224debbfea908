#pragma once

#include <vector>

#include "engine/gestures/GestureEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

// Synthetic touch sequences, frame by frame, that the recogniser reads as the named gesture.
// Fingers 0 and 1; dt is the frame time. Each sequence ends with every finger lifted, so the
// gesture is complete once the last frame has been fed.
class GestureScript {
  public:
    using Frames = std::vector<ScriptedInput::Frame>;

    // Down, one frame held, up.
    static Frames Tap(Vector2 at);
    // Down, held for at least `seconds`, up.
    static Frames Press(Vector2 at, float seconds, float dt);
    // Down at `from`, moving evenly to `to` over `seconds`, up.
    static Frames Drag(Vector2 from, Vector2 to, float seconds, float dt);
    // Two fingers on either side of `at` moving apart (delta > 0) or together; the recogniser's
    // Updated steps add up to `delta` pixels.
    static Frames Pinch(Vector2 at, float delta);
    // Two fingers turning about `at`; the Updated steps add up to `degrees` (counter-clockwise).
    static Frames Twist(Vector2 at, float degrees);
    // Two fingers side by side moving `distance` pixels from `from` in one direction over
    // `seconds`, then lifted.
    static Frames Swipe2(Vector2 from, SwipeDirection direction, float dt, float distance = 300.0f,
                         float seconds = 0.25f);
    // Pressed in one frame, released in the next.
    static Frames Key(KeyCode key);

    // The way a name such as "up" reads; None for anything else.
    static SwipeDirection DirectionFromName(std::string_view name);
};

}  // namespace engine
