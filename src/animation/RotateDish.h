#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tiko {

// Turns the dish under the character with it, after every other update of the frame.
class RotateDish : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> charTrans;
    engine::Ref<engine::Transform> myTrans;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace tiko
