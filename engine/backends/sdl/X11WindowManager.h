#pragma once

struct SDL_Window;

namespace engine {

// What the X window manager, if any, does for a window. Without one (a bare X server, as on a
// virtual display) nobody answers the request for the whole screen that SDL sends, while SDL
// already takes the window for full-screen sized.
class X11WindowManager {
  public:
    // Whether the window is on X and a running window manager says it does full screen
    // (_NET_WM_STATE_FULLSCREEN among its _NET_SUPPORTED). True off X: there SDL's own way holds.
    static bool HandlesFullScreen(SDL_Window* window);
};

}  // namespace engine
