#pragma once

namespace tiko::dev {

// The development scene "AnimationMaker" (the character with a face under the pose-set maker's
// panel) and the script step "maker" that drives the panel headless.
void RegisterAnimationMaker();

}  // namespace tiko::dev
