#pragma once

#include "engine/runtime/Backend.h"

namespace engine {

// No window: a surfaceless EGL context renders the screen target, which scripts read back. The
// clock is the headless one: every frame lasts the fixed frame time.
class HeadlessGlBackend : public HeadlessBackend {
  public:
    ~HeadlessGlBackend() override;
    bool Start(const LaunchOptions& options, std::string& error) override;
    void Present() override;
    void Stop() override;
    int MaxScreenSide() const override;
};

}  // namespace engine
