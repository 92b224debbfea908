#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Backend.h"

namespace engine {

// The browser page: a WebGL2 context on the page's canvas at its device-pixel size (followed
// through resizes and turns of the tablet), frames from the browser's frame callback, touches,
// mouse and keys from the canvas and the page (Escape and the browser's back are Back), sound
// unlocked by the first touch, and a lost context given back by reloading the page.
class WebBackend : public Backend {
  public:
    ~WebBackend() override;
    bool Start(const LaunchOptions& options, std::string& error) override;
    bool PumpEvents() override;
    void Present() override;
    double RealDelta() override;
    bool IsHeadless() const override { return false; }
    void Stop() override;
    void RunLoop(std::function<bool()> frame, std::function<void()> finish) override;

  private:
    static void Tick(void* self);
    void UpdateSize();

    std::function<bool()> frame_;
    std::function<void()> finish_;
    int context_ = 0;
    bool fixedScreen_ = false;
    bool fastForward_ = false;
    bool lost_ = false;
    double lastTime_ = 0.0;
};

}  // namespace engine
