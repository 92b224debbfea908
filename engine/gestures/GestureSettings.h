#pragma once

namespace engine {

// The recogniser's thresholds. Distances in screen pixels, times in seconds, angles in degrees.
struct GestureSettings {
    // A tap: the finger lifts within this time and never strays farther from where it went down.
    float tapMaxDuration = 0.5f;
    float tapMaxMove = 16.0f;
    // A long press: the finger stays this long without straying farther; reported while held.
    float longPressDuration = 0.5f;
    float longPressMaxMove = 16.0f;
    // A drag starts once the finger is this far from where it went down. Smaller than the tap's
    // tolerance, so a short wobble can give a drag and still a tap.
    float dragStartDistance = 5.0f;
    // A pinch or twist starts once the fingers' distance or angle has changed this much; that
    // much is taken as slack and not reported.
    float pinchStartDistance = 5.0f;
    float twistStartAngle = 5.0f;
    // Two-finger swipe.
    float swipeBeginDistance = 0.5f;  // mean distance of the fingers from their start
    float swipeMinDistance = 1.0f;    // shorter moves keep waiting
    float swipeMinVelocity = 1.0f;    // pixels per second
    float swipeDirectionTolerance =
        0.2f;  // the move's dot product with the axis is at least 1 - this
};

}  // namespace engine
