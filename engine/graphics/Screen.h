#pragma once

#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// The size of the game's screen in pixels and facts about it. Set by the backend at start
// (and on a window resize), overridable from the command line.
class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // Pixels, origin bottom-left; the whole screen unless the device has cut-outs.
    static Rect safeArea();
    // Portrait when taller than wide, unless set.
    static ScreenOrientation orientation();

    static void SetSize(int width, int height);  // also resets the safe area to the full screen
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    static void SetOrientation(ScreenOrientation orientation);
};

}  // namespace engine
