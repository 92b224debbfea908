#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

union SDL_Event;

namespace engine {

// Turns SDL's events into ours: the left mouse button is finger 0, real touches are fingers too,
// and the desktop stands in for two fingers: the wheel pinches, Shift + wheel twists, and a
// right-button drag is a two-finger drag (swipe). Escape and the Android back key are Back.
// SDL counts pixels from the top-left; this is the only place that turns them round.
class SdlInput {
  public:
    // The window backend passes every event here. screenHeight is the height of the game's
    // screen in pixels; unless a viewport was set, window and screen coincide. Returns whether
    // the event was an input event.
    static bool HandleEvent(const SDL_Event& event, int screenHeight);

    // Where the game's screen is shown in the window when it is letterboxed: the rectangle in
    // window coordinates (origin top-left) and the screen size it shows.
    struct Viewport {
        int windowWidth = 0, windowHeight = 0;
        float x = 0, y = 0, width = 0, height = 0;
        int screenWidth = 0, screenHeight = 0;
    };
    static void SetViewport(const Viewport& viewport);
    static void ClearViewport();

    // Once a frame (FramePhase::Input, before Input::Update): lifts the wheel's two fingers
    // after the wheel has rested a moment.
    static void Update();

    // Stand-in settings.
    static inline float pinchPixelsPerWheelStep = 20.0f;
    static inline float twistDegreesPerWheelStep = 10.0f;
    static inline float twoFingerSpread = 80.0f;     // pixels between the stand-in fingers
    static inline float wheelReleaseSeconds = 0.3f;  // rest after which the wheel fingers lift

    // SDL's key to ours; None for keys the game does not read.
    static KeyCode TranslateKey(int sdlKeycode);
    // A window point (origin top-left) to a screen point (origin bottom-left).
    static Vector2 WindowToScreen(float x, float y, int screenHeight);

    static void Reset();
};

}  // namespace engine
