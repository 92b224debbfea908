/*
 * Copies rootBone's world position and rotation, leaving scale alone; without a bone nothing
 * moves.
 */
#include "src/content/RigidBinding.h"

namespace tiko::content {

void RigidBinding::Follow() {
    if (!rootBone) return;
    transform()->SetPosition(rootBone->position());
    transform()->SetRotation(rootBone->rotation());
}

}  // namespace tiko::content
