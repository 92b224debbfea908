#pragma once

#include "engine/math/Vector.h"

namespace engine {

// The events of the gesture recogniser. Positions are screen pixels, origin bottom-left, y up.

enum class ContinuousGesturePhase { None = 0, Started = 1, Updated = 2, Ended = 3 };

// Bit flags, as a direction test may accept more than one.
enum class SwipeDirection { None = 0, Right = 1, Left = 2, Up = 4, Down = 8 };

struct FingerDownEvent {
    int index = 0;  // the finger, 0 for the first
    Vector2 position{0, 0};
};

struct FingerUpEvent {
    int index = 0;
    Vector2 position{0, 0};
    float timeHeldDown = 0;  // seconds
};

struct TapGesture {
    int index = 0;
    Vector2 position{0, 0};       // where the finger lifted
    Vector2 startPosition{0, 0};  // where it went down
};

struct LongPressGesture {
    int index = 0;
    Vector2 position{0, 0};
    Vector2 startPosition{0, 0};
};

// One finger moving. Started carries the move that started the drag (position - startPosition),
// Updated the move since the previous event, Ended whatever moved in the last frame; together
// they add up to the whole move.
struct DragGesture {
    ContinuousGesturePhase phase = ContinuousGesturePhase::None;
    int index = 0;
    Vector2 position{0, 0};
    Vector2 startPosition{0, 0};
    Vector2 deltaMove{0, 0};
};

// Two fingers moving apart or together. Delta is the change of the distance between them since
// the previous event, in pixels (positive apart); Started and Ended carry 0.
struct PinchGesture {
    ContinuousGesturePhase phase = ContinuousGesturePhase::None;
    Vector2 position{0, 0};       // between the fingers
    Vector2 startPosition{0, 0};  // between them when the second finger went down
    float Delta = 0;
    float Gap = 0;  // distance between the fingers now
};

// Two fingers turning. DeltaRotation is the change of the line between them since the previous
// event, in degrees, positive counter-clockwise on the screen; Started and Ended carry 0.
struct TwistGesture {
    ContinuousGesturePhase phase = ContinuousGesturePhase::None;
    Vector2 position{0, 0};
    Vector2 startPosition{0, 0};
    float DeltaRotation = 0;
    float TotalRotation = 0;  // since the second finger went down
};

// Two fingers swiped in one direction and lifted.
struct SwipeGesture {
    Vector2 startPosition{0, 0};  // between the fingers where the swipe began
    Vector2 position{0, 0};       // between them when the first lifted
    Vector2 move{0, 0};
    SwipeDirection direction = SwipeDirection::None;
    float velocity = 0;  // pixels per second
};

}  // namespace engine
