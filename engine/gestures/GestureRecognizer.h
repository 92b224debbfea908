#pragma once

#include "engine/gestures/GestureEvents.h"
#include "engine/gestures/GestureSettings.h"
#include "engine/gestures/GestureSignal.h"

namespace engine {

// Turns the frame's touches (Input) into gesture events, delivered during FramePhase::Input.
// One-finger gestures (tap, long press, drag) belong to a touch that stays single from the first
// finger down to the last finger up; a second finger ends a drag and rules out a tap. Pinch,
// twist and the two-finger swipe follow exactly two fingers and may run together.
// Order within a frame: a drag ends before a new finger's down; for a lifted finger the drag,
// pinch and twist end first, then the swipe, then the finger's up, then the tap — so a listener
// counting fingers has seen the finger leave when the tap arrives.
class GestureRecognizer {
  public:
    static inline GestureSettings settings;

    static inline GestureSignal<FingerDownEvent> OnFingerDown;
    static inline GestureSignal<FingerUpEvent> OnFingerUp;
    static inline GestureSignal<TapGesture> OnTap;
    static inline GestureSignal<LongPressGesture> OnLongPress;
    static inline GestureSignal<DragGesture> OnDrag;
    static inline GestureSignal<PinchGesture> OnPinch;
    static inline GestureSignal<TwistGesture> OnTwist;
    static inline GestureSignal<SwipeGesture> OnSwipe;

    // The frame's step; runs after Input::Update.
    static void Update();

    static bool isDragging();
    static bool isPinching();
    static bool isTwisting();

    // The direction of a move by the swipe's rule, or None.
    static SwipeDirection DirectionOf(const Vector2& move, float tolerance);

    // Forgets every finger and gesture in progress; with listeners too, the settings back to
    // their defaults.
    static void Reset(bool listenersAndSettings = true);
};

}  // namespace engine
