#pragma once

#include <string>

namespace engine {

// A surfaceless EGL context on Mesa, made current and handed to the GraphicsDevice: the GL of
// headless runs, tests and benchmarks. The device destroys it again on Shutdown.
class HeadlessGl {
  public:
    // Sets the screen to width x height. False with a message (in `error`, or logged) when no
    // context can be made.
    static bool Init(int width, int height, std::string* error = nullptr);
};

}  // namespace engine
