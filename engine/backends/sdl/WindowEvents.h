#pragma once

#include <functional>

#include "engine/math/Vector.h"

union SDL_Event;

namespace engine {

// The window backend reads SDL's events once per frame, before the frame runs, and hands each
// to SdlInput and then to these listeners.
class WindowEvents {
  public:
    using Listener = std::function<void(const SDL_Event&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void Dispatch(const SDL_Event& event);

    // Whether a window is open (false in headless runs).
    static bool HasWindow();
    // Set by the window backend.
    struct Layout {
        bool open = false;
        int windowW = 1, windowH = 1;      // in window points
        int drawableW = 1, drawableH = 1;  // in pixels
        int viewX = 0, viewY = 0, viewW = 1,
            viewH = 1;  // the game's picture, drawable pixels from bottom-left
    };
    static void SetLayout(const Layout& layout);
    static const Layout& layout();
};

}  // namespace engine
