#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace tiko::content {

// Keeps a mesh object on a joint that is not its parent (the start-menu rigs keep their meshes
// under GEO/LOW, away from the joints): after the animation has posed the rig, the object takes
// the joint's world position and rotation, as a rigidly skinned mesh would.
class RigidBinding : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> rootBone;

    void Follow();
    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }
};

}  // namespace tiko::content
