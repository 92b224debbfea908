#pragma once

#include "engine/core/Behaviour.h"

namespace tiko {

// Asks for 60 frames a second from the first scene on.
class SetFramerate : public engine::Behaviour {
  public:
    static constexpr int kTargetFrameRate = 60;

    void Awake() override;
};

}  // namespace tiko
