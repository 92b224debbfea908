#pragma once

#include "engine/core/Behaviour.h"

namespace tiko {

// Lifts its object by the safe area's inset, scaled by moveFactor.
class NotchPositionAdjuster : public engine::Behaviour {
  public:
    float moveFactor = 1.0f;
    void Start() override;
};

}  // namespace tiko
