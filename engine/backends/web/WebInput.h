#pragma once

namespace engine {

// The browser's touch, mouse and key events on the canvas, turned into the engine's input
// events: every finger by its own identifier, cancelled touches as cancels, the mouse as finger
// 0, Escape and the browser's back button as Back.
class WebInput {
  public:
    static void Install(const char* canvas);
    // The canvas size in CSS pixels and the screen size the game draws, to map points.
    static void SetMapping(double cssWidth, double cssHeight, int screenWidth, int screenHeight);
};

}  // namespace engine
