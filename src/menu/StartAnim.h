#pragma once

#include "engine/core/Behaviour.h"

namespace tiko {

// Receives the start menu's "StartAnimComplete" animation event, which asks nothing of the game.
class StartAnim : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    void StartAnimComplete() {}
};

}  // namespace tiko
