#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/animation/AnimControl.h"

namespace tiko {

// Makes a shelf character play idle pose sets now and then, drawn from the bag the three
// characters share, so that no set repeats on the shelf until every one was played.
class AnimateCharacterStartMenu : public engine::Behaviour {
  public:
    float timeToNextIdle = 0.0f;
    engine::Ref<AnimControl> animControl;

    void Start() override;
    void Update() override;
};

}  // namespace tiko
