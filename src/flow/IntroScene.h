#pragma once

#include "engine/core/Behaviour.h"

namespace tiko {

// The intro scene's quality setting: devices with memory to spare draw with 2x multisampling,
// small screens and the weakest tablets stay as they are.
class IntroScene : public engine::Behaviour {
  public:
    static constexpr int kMemoryForAntiAliasingMB = 700;

    void Awake() override;
};

}  // namespace tiko
