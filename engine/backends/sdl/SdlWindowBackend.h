#pragma once

#include <cstdint>

#include "engine/runtime/Backend.h"

struct SDL_Window;

namespace engine {

// An SDL2 window with an OpenGL 3.3 core context. The game renders into the screen target at
// the screen's size (the --screen size, or the window's drawable size), which is scaled into
// the window with black bars where the shapes differ.
class SdlWindowBackend : public Backend {
  public:
    ~SdlWindowBackend() override;
    bool Start(const LaunchOptions& options, std::string& error) override;
    bool PumpEvents() override;
    void Present() override;
    double RealDelta() override;
    bool IsHeadless() const override { return false; }
    void Stop() override;
    int MaxScreenSide() const override;

    // True when there is a display to open a window on.
    static bool DisplayAvailable();

    // F11 switches between the window and the whole screen. Where no window manager does full
    // screen (a bare X server) the window itself is made borderless and as large as the display,
    // and put back as it was afterwards.
    void ToggleFullScreen();
    bool IsFullScreen() const;
    // Whether the window shows the program's icon (the resource "Icon").
    bool hasIcon() const { return hasIcon_; }

  private:
    void UpdateLayout();
    void SetIcon();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fixedScreen_ = false;
    bool sdlStarted_ = false;
    bool hasIcon_ = false;
    // Full screen made by hand, and the window's place before it.
    bool coveringDisplay_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 1, windowedH_ = 1;
    uint64_t lastCounter_ = 0;
};

}  // namespace engine
