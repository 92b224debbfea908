/*
 * Each arm derives its own pivot angle in FixedUpdate from the wheel's shared rotation and state
 * flags. Spinning sets that angle outright, while unfolding and folding turn the pivot a little
 * per step until it arrives. An arm that arrives reports once through ArmDone, and the wheel ends
 * the movement at the twentieth report, so an arm that never reported would leave the wheel stuck
 * unfolding or folding.
 */
#include "src/colour/ColorSelectWheelArm.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/colour/ColourNames.h"

namespace tiko {

using Wheel = ColorSelectWheelMain;

ENGINE_MESSAGE_TABLE(ColorSelectWheelArm, engine::Behaviour, {"Drag", &ColorSelectWheelArm::Drag})

namespace {

constexpr float kTurnDegreesPerSecond = 600.0f;
constexpr float kArrived = 0.01f;  // degrees
// Later arms lie nearer the camera, so a finger finds the one drawn in front.
constexpr float kZPerArm = 2.0f;
constexpr float kBackgroundZ = -100.0f;

}  // namespace

void ColorSelectWheelArm::Start() {
    armNumber = ColourNames::NumberPart(gameObject()->name(), 2, 0);
    pivot = transform()->parent();
    offset = static_cast<float>(armNumber) * Wheel::kArmDegrees + 90.0f;
    stopMin = static_cast<float>(armNumber) * Wheel::kArmDegrees;
    // Has to be read before anything turns the pivot, because folding brings the arm back to this
    // angle.
    pivotOrgRot = PivotAngle();
    if (engine::Transform* background = transform()->Find("Background")) {
        engine::Vector3 p = background->localPosition();
        background->SetLocalPosition(
            {p.x, p.y, static_cast<float>(armNumber) * kZPerArm + kBackgroundZ});
    }
}

bool ColorSelectWheelArm::IsHidden(float r, float s) {
    // From r = 360 on the window [r, r + 240] runs past the wheel's end and goes on over the
    // arms at its start, up to r - 360 (at most the arm at 210).
    constexpr float kWraps = 360.0f;
    constexpr float kLastWrapped = 210.0f;
    // With r = 480 the window reaches 720, which is 120 past the wheel's end at 600: the first
    // test hides arms 16 to 19 and the second arms 0 to 4. Below 360 the third test alone decides.
    return (r >= kWraps && s >= kWraps && r <= s) ||
           (r >= kWraps && s <= kLastWrapped && s <= r - kWraps) ||
           (r <= s && s <= r + Wheel::kFoldedWindow);
}

float ColorSelectWheelArm::ShownAngle(float r) const {
    // Arms beyond the window move back by its 240 degrees, so the remaining 360 of the 600 fill
    // one full turn. At r = 30, arm 0 points to 90 - 30 = 60 and arm 15 to 540 - 30 - 240 = 270.
    return stopMin < r ? offset - r : offset - r - Wheel::kFoldedWindow;
}

float ColorSelectWheelArm::PivotAngle() const {
    return pivot ? pivot->localEulerAngles().z : 0.0f;
}

void ColorSelectWheelArm::SetPivotAngle(float degrees) {
    if (!pivot) return;
    engine::Vector3 e = pivot->localEulerAngles();
    pivot->SetLocalEulerAngles({e.x, e.y, degrees});
}

bool ColorSelectWheelArm::TurnTowards(float target) {
    const float now = PivotAngle();
    const float next = engine::Mathf::MoveTowardsAngle(
        now, target, kTurnDegreesPerSecond * engine::Time::fixedDeltaTime);
    SetPivotAngle(next);
    return std::fabs(engine::Mathf::DeltaAngle(next, target)) < kArrived;
}

void ColorSelectWheelArm::FixedUpdate() {
    const float r = Wheel::rotation;
    if (Wheel::rotateSpeed != 0.0f) {
        hidden = IsHidden(r, stopMin);
        if (hidden)
            SetPivotAngle(Wheel::kFoldedAngle);
        else if (stopMin < r || stopMin >= r + Wheel::kFoldedWindow)
            SetPivotAngle(ShownAngle(r));
    }
    if (Wheel::isOpening && !doneOpening) {
        hidden = IsHidden(r, stopMin);
        if (hidden) {
            SetPivotAngle(Wheel::kFoldedAngle);
            // A hidden arm has nothing to turn but must still report, or the count would never
            // reach twenty.
            FinishOpening();
        } else {
            float target = std::fmod(ShownAngle(r), 360.0f);
            // fmod keeps the sign: at r = 180 arm 0 gives -90, which becomes 270.
            if (target < 0.0f) target += 360.0f;
            // Adding 360 to a tiny negative angle can round to exactly 360.
            if (target >= 360.0f) target = 0.0f;
            if (TurnTowards(target)) FinishOpening();
        }
    }
    if (Wheel::isClosing && !doneClosing) {
        if (TurnTowards(pivotOrgRot)) FinishClosing();
    }
}

void ColorSelectWheelArm::FinishOpening(bool quietly) {
    // The quiet form serves a wheel being disabled in mid-movement, so it has to place the pivot
    // itself; otherwise FixedUpdate has already done so.
    if (quietly) {
        hidden = IsHidden(Wheel::rotation, stopMin);
        SetPivotAngle(hidden ? Wheel::kFoldedAngle : ShownAngle(Wheel::rotation));
    }
    doneOpening = true;
    // Clearing the opposite flag lets the arm take part in the next folding.
    doneClosing = false;
    if (!quietly) Wheel::ArmDone();
}

void ColorSelectWheelArm::FinishClosing(bool quietly) {
    if (quietly) SetPivotAngle(pivotOrgRot);
    doneClosing = true;
    doneOpening = false;
    if (!quietly) Wheel::ArmDone();
}

void ColorSelectWheelArm::Drag(const TFDragEvent& dragEvent) {
    Wheel::Spin(dragEvent);
}

}  // namespace tiko
