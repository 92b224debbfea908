#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}

namespace tiko::content {

// Plays one clip again and again, with a short rest between the runs, so that a series of
// screenshots shows it. A "Box_" clip plays on the box and its character clip on the rig
// together, as the box's arrival and farewell do.
class ClipViewer : public engine::Behaviour {
  public:
    std::string clipName;
    engine::Ref<engine::Animation> target;
    engine::Ref<engine::Animation> companion;  // the character's clip beside a box clip
    std::string companionClip;
    float rest = 0.6f;

    void Start() override;
    void Update() override;

  private:
    void PlayOnce();
    float restLeft_ = -1;
};

}  // namespace tiko::content
