#pragma once

#include "engine/core/Behaviour.h"

namespace tiko {

// Places an arm of the colour picker ("ColorArm_<n>") along the strip: arms stand at 80 % of
// their picture's width from each other, counted from the screen's left edge, so their pictures
// overlap a little.
class ColorPickerArmPositioning : public engine::Behaviour {
  public:
    void Awake() override;
};

}  // namespace tiko
