#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/LaunchOptions.h"

namespace engine {

// Where frames come from and go to: a window, or nothing (headless).
class Backend {
  public:
    virtual ~Backend() = default;
    // Prepares the device; false with a message when it cannot start.
    virtual bool Start(const LaunchOptions& options, std::string& error) = 0;
    // Handles the platform's events; false once the player has closed the program.
    virtual bool PumpEvents() = 0;
    // Shows the frame just rendered.
    virtual void Present() = 0;
    // Real seconds since the previous call.
    virtual double RealDelta() = 0;
    virtual bool IsHeadless() const = 0;
    virtual void Stop() {}
    // The longest screen side the started device renders; 0 when it draws nothing.
    virtual int MaxScreenSide() const { return 0; }
    // Runs `frame` until it returns false, then `finish`. A platform whose own event loop calls
    // back for every frame returns at once and goes on calling them from there.
    virtual void RunLoop(std::function<bool()> frame, std::function<void()> finish) {
        while (frame()) {
        }
        finish();
    }
};

// Runs frames with nothing to show; the clock advances by the fixed frame time.
class HeadlessBackend : public Backend {
  public:
    bool Start(const LaunchOptions& options, std::string& error) override;
    bool PumpEvents() override { return true; }
    void Present() override {}
    double RealDelta() override { return frameTime_; }
    bool IsHeadless() const override { return true; }

  private:
    double frameTime_ = 1.0 / 60.0;
};

}  // namespace engine
