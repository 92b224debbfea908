#pragma once

#include "engine/runtime/Backend.h"

namespace engine {

// No window: an EGL surfaceless context renders the screen target, which scripts read back.
class HeadlessGlBackend : public HeadlessBackend {
public:
    ~HeadlessGlBackend() override;
    bool Start(const LaunchOptions& options, std::string& error) override;
    void Present() override;
    void Stop() override;
};

}  // namespace engine
