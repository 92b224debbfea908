#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/gestures/GestureEvents.h"

namespace tiko {

// Delivers the gesture recogniser's taps to the GUI object under the finger as a "Tap" message,
// for scenes whose only touches are buttons (the start menu). Sits on the GUI camera, beside its
// event handler, which looks after press scaling.
class TapRouter : public engine::Behaviour {
  public:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnTap(const engine::TapGesture& tap);
    int listener_ = 0;
};

}  // namespace tiko
