#pragma once

#include "engine/core/Behaviour.h"

namespace vumo::orvix {

// The settings tile: the controller's decisions as show and hide calls on the host.
class Settings : public engine::Behaviour {
  public:
    void TurnContentOn(bool animated);
    void TurnContentOff(bool animated);
    void Clear();
};

}  // namespace vumo::orvix
