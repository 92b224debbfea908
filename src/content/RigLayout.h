#pragma once

#include "engine/math/Vector.h"

namespace tiko::content {

// Proportions of the character, in its own space (feet at the origin, facing +z), and where it
// stands in the box. The clip generator (tools/clipgen) uses the same joints and rest angles.
struct RigLayout {
    // Joints, local to their parent joint.
    static constexpr engine::Vector3 kSpine1{0, 0.08f, 0};  // pelvis, under BIND
    static constexpr engine::Vector3 kSpine2{0, 0.05f, 0};
    static constexpr engine::Vector3 kSpine3{0, 0.05f, 0};
    static constexpr engine::Vector3 kHead{0, 0.05f, 0};             // 0.23 above the feet
    static constexpr engine::Vector3 kShoulderL{-0.05f, -0.02f, 0};  // under spine3
    static constexpr engine::Vector3 kShoulderR{0.05f, -0.02f, 0};
    static constexpr engine::Vector3 kElbow{0, -0.065f, 0};
    static constexpr engine::Vector3 kHipL{-0.019f, 0.075f, 0};  // under BIND
    static constexpr engine::Vector3 kHipR{0.019f, 0.075f, 0};
    static constexpr engine::Vector3 kKnee{0, -0.04f, 0};
    // Rest angles (Euler degrees about z): arms and legs splay a little outwards.
    static constexpr float kArmSplay = 28.0f;
    static constexpr float kLegSplay = 4.0f;

    // Head: an ellipsoid around (0, kHeadCentreY, 0) of the head joint, flatter at the front.
    static constexpr float kHeadCentreY = 0.035f;
    static constexpr float kHeadHalfHeight = 0.088f;
    static constexpr float kHeadHalfWidth = 0.095f;
    static constexpr float kHeadFront = 0.068f;
    static constexpr float kHeadBack = 0.082f;
    // Body: a pear from kBodyBottom to kBodyTop of the pelvis joint's height above the feet.
    static constexpr float kBodyBottom = 0.065f - 0.08f;
    static constexpr float kBodyTop = 0.24f - 0.08f;
    static constexpr float kBodyBottomWeight = 0.085f;
    static constexpr float kBodyTopWeight = 0.03f;
    static constexpr float kBodyFront = 0.9f;
    static constexpr float kBodyBack = 0.85f;
    // Arms: capsules hanging from their joint. Legs: short capsules on round feet whose soles
    // touch the dish, slim enough that the legs' close-up shows both feet with room beside them.
    static constexpr float kArmTop = 0.012f, kArmBottom = -0.105f;
    static constexpr float kArmTopRadius = 0.02f, kArmBottomRadius = 0.024f;
    static constexpr float kLegTop = 0.02f, kLegBottom = -0.075f;
    static constexpr float kLegRadius = 0.0165f, kLegTopRadius = 0.018f;
    static constexpr float kFootRadius = 0.021f, kFootHeight = 0.024f, kFootForward = 0.008f;

    // The box: the inside spans x -0.5..0.5, z kBoxFront..kBoxBack, y 0..kBoxHeight; the dish
    // stands in its middle and the character on the dish.
    static constexpr float kBoxHalfWidth = 0.5f;
    static constexpr float kBoxFront = -0.25f;
    static constexpr float kBoxBack = 0.35f;
    static constexpr float kBoxHeight = 0.85f;
    static constexpr float kWall = 0.02f;
    // The dish is tall enough to lift the feet above the tool paper in the legs' close-up.
    static constexpr float kDishRadius = 0.16f;
    static constexpr float kDishHeight = 0.12f;  // the character's feet stand here
};

}  // namespace tiko::content
