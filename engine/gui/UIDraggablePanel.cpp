/*
 * Scrolling moves the panel's transform and shifts its clip rectangle the opposite way. Press()
 * finds the grabbed point on a plane, Drag() turns finger positions into world offsets and builds
 * momentum, and after release LateUpdate() glides on and then springs the contents back. Each of
 * these moves ends in MoveRelative(), which keeps transform and clip in step. The contents' bounds
 * are cached until calculatedBounds is cleared, so clear it before relying on them after the
 * contents change.
 */
#include "engine/gui/UIDraggablePanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIWidget.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Momentum is built per drag step; a step is one frame of a 60-frame second.
constexpr float kStepsPerSecond = 60.0f;
// Below this length of momentum the glide counts as finished.
constexpr float kMomentumAtRest = 0.0001f;

// Returns the offset to add to the contents on one axis. Contents 20..500 in an area 0..300 give
// -20, closing the gap at the start; contents -300..250 give 50, closing the one at the end.
// Contents 0..100 give 200 with alignMax and 0 without.
float ConstrainAxis(float contentMin, float contentMax, float areaMin, float areaMax,
                    bool alignMax) {
    float contentSize = contentMax - contentMin, areaSize = areaMax - areaMin;
    if (contentSize < areaSize) {
        // Smaller than the area: keep it at the area's start (left, or top).
        return alignMax ? areaMax - contentMax : areaMin - contentMin;
    }
    // The contents are at least as large as the area here, so a gap can be open at one end only.
    if (contentMin > areaMin) return areaMin - contentMin;
    if (contentMax < areaMax) return areaMax - contentMax;
    return 0.0f;
}

}  // namespace

ENGINE_MESSAGE_TABLE(UIDraggablePanel, Behaviour, {"OnPress", &UIDraggablePanel::OnPress},
                     {"OnDrag", &UIDraggablePanel::OnDrag})

void UIDraggablePanel::Awake() {
    panel_ = GetComponent<UIPanel>();
    dragPlane = Plane(transform()->rotation() * Vec3::back, transform()->position());
}

const Bounds& UIDraggablePanel::bounds() {
    if (!calculatedBounds) {
        calculatedBounds = true;
        bounds_ = UIWidget::CalculateRelativeBounds(transform(), transform());
    }
    return bounds_;
}

bool UIDraggablePanel::shouldMove() {
    if (!panel_) panel_ = GetComponent<UIPanel>();
    const Bounds& b = bounds();
    Vector2 area =
        panel_ && panel_->clipping != UIClipping::None ? panel_->clipSize() : Vector2(0, 0);
    if (area.x <= 0 && area.y <= 0) return true;  // nothing to stay inside
    if (scale.x != 0.0f && b.size().x > area.x + 0.001f) return true;
    if (scale.y != 0.0f && b.size().y > area.y + 0.001f) return true;
    return false;
}

void UIDraggablePanel::MoveRelative(const Vector3& localOffset) {
    // localPosition is measured in the parent's space, so the offset is scaled and rotated first.
    // At a scale of 2 an offset of 5 moves the position by 10, while the clip rectangle, in the
    // panel's own units, shifts by 5.
    transform()->SetLocalPosition(transform()->localPosition() +
                                  transform()->localRotation() *
                                      (localOffset * transform()->localScale()));
    if (panel_ && panel_->clipping != UIClipping::None) {
        panel_->clipRange.x -= localOffset.x;
        panel_->clipRange.y -= localOffset.y;
    }
}

void UIDraggablePanel::MoveAbsolute(const Vector3& worldOffset) {
    if (!panel_) panel_ = GetComponent<UIPanel>();
    // Subtracting two converted points cancels the panel's position and leaves only its rotation
    // and scale applied to the offset.
    Vector3 a = transform()->InverseTransformPoint(Vec3::zero);
    Vector3 b = transform()->InverseTransformPoint(worldOffset);
    MoveRelative(b - a);
}

Vector3 UIDraggablePanel::CalculateConstrainOffset() {
    if (!panel_) panel_ = GetComponent<UIPanel>();
    if (!panel_ || panel_->clipping == UIClipping::None) return Vec3::zero;
    const Bounds& b = bounds();
    Vector2 c = panel_->clipCenter(), s = panel_->clipSize();
    Vector3 offset(0, 0, 0);
    // An axis that drags don't move is not pulled back either; its offset stays 0.
    if (scale.x != 0.0f)
        offset.x = ConstrainAxis(b.min().x, b.max().x, c.x - s.x / 2, c.x + s.x / 2, false);
    // Short contents line up with the top, the larger y.
    if (scale.y != 0.0f)
        offset.y = ConstrainAxis(b.min().y, b.max().y, c.y - s.y / 2, c.y + s.y / 2, true);
    return offset;
}

bool UIDraggablePanel::RestrictWithinBounds(bool instant) {
    Vector3 offset = CalculateConstrainOffset();
    // A squared length of 1e-6 is a distance of 0.001, near enough to count as in place.
    if (Vec3::SqrMagnitude(offset) < 1e-6f) return false;
    if (instant) {
        MoveRelative(offset);
        springing_ = false;
        return true;
    }
    // Spring towards the place where the contents fill the rectangle; the clip moves with it.
    springTarget_ = transform()->localPosition() +
                    transform()->localRotation() * (offset * transform()->localScale());
    springing_ = true;
    return true;
}

void UIDraggablePanel::Press(bool isPressed) {
    calculatedBounds = false;
    if (isPressed) {
        // When the contents fit, pressed stays false and Drag() ignores the finger.
        if (!shouldMove()) return;
        pressed = true;
        momentum = Vec3::zero;
        scroll = 0.0f;
        StopSpring();
        Camera* cam = UICamera::currentCamera();
        if (cam) {
            Ray ray = cam->ScreenPointToRay(Vector3(UICamera::currentTouch().position, 0.0f));
            float enter = 0.0f;
            if (dragPlane.Raycast(ray, enter)) lastPos = ray.GetPoint(enter);
        }
        // The plane now passes through the grabbed point, so later rays are measured at that
        // depth.
        dragPlane = Plane(transform()->rotation() * Vec3::back, lastPos);
        return;
    }
    // Let go: LateUpdate lets the momentum carry the contents and springs them back.
    pressed = false;
}

void UIDraggablePanel::Drag(const Vector2& screenPosition) {
    if (!pressed) return;
    Camera* cam = UICamera::currentCamera();
    if (!cam) return;
    Ray ray = cam->ScreenPointToRay(Vector3(screenPosition, 0.0f));
    float enter = 0.0f;
    if (!dragPlane.Raycast(ray, enter)) return;
    Vector3 hit = ray.GetPoint(enter);
    Vector3 offset = hit - lastPos;
    lastPos = hit;
    if (offset.x != 0.0f || offset.y != 0.0f) {
        // The scale applies to the panel's own axes, so the offset is turned into them and back.
        // With (1, 0, 0) a rotated panel still moves only along its own x.
        offset = transform()->InverseTransformDirection(offset);
        offset *= scale;
        offset = transform()->TransformDirection(offset);
    }
    // This adds 0.67 of the scaled offset: with momentumAmount 35, a step of 10 units adds 10 *
    // 0.35 * 0.67, about 2.3.
    momentum = Vec3::Lerp(momentum, momentum + offset * (momentumAmount * 0.01f), 0.67f);
    MoveAbsolute(offset);
}

void UIDraggablePanel::OnPress(bool isPressed) {
    if (enabled()) Press(isPressed);
}

void UIDraggablePanel::OnDrag(Vector2) {
    if (enabled()) Drag(UICamera::currentTouch().position);
}

void UIDraggablePanel::LateUpdate() {
    float dt = Time::deltaTime;
    if (pressed || dt <= 0.0f) return;

    if (dragEffect != DragEffect::None &&
        Vec3::SqrMagnitude(momentum) > kMomentumAtRest * kMomentumAtRest) {
        // The glide: a speed that fades exponentially; momentum holds the speed per drag step.
        float keep = std::exp(-momentumDamping * dt);
        // The distance is the fading speed summed over the frame, so the glide's length doesn't
        // depend on the frame rate. With damping 9 and a frame of 1/60 s, keep is about 0.861 and
        // travel about 0.93 times the momentum.
        Vector3 travel = momentum * kStepsPerSecond * ((1.0f - keep) / momentumDamping);
        momentum *= keep;
        // A spring still running would pull against the glide.
        StopSpring();
        MoveAbsolute(travel);
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
            calculatedBounds = false;
            Vector3 out = CalculateConstrainOffset();
            // Past the edge the glide stops and the spring takes over.
            if (Vec3::SqrMagnitude(out) > 1e-6f) {
                momentum = Vec3::zero;
                RestrictWithinBounds(false);
            }
        }
    } else {
        momentum = Vec3::zero;
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring && !springing_) {
            // At rest the bounds are measured again each frame until a spring starts, so contents
            // that change while idle are brought back too.
            calculatedBounds = false;
            RestrictWithinBounds(false);
        }
    }

    if (springing_) {
        Vector3 now = transform()->localPosition();
        // The share covered depends on dt: with strength 13 it is about 19% of the remaining way
        // in 1/60 s.
        Vector3 next = Vec3::Lerp(now, springTarget_, 1.0f - std::exp(-springStrength * dt));
        // The exponential approach only gets closer, so the last bit is a jump that ends the
        // spring.
        if (Vec3::Distance(next, springTarget_) < 0.01f) {
            next = springTarget_;
            springing_ = false;
        }
        // Move through MoveRelative so the clip rectangle stays put on the screen.
        Vector3 localDelta = Quat::Inverse(transform()->localRotation()) * (next - now);
        Vector3 s = transform()->localScale();
        // MoveRelative() multiplies by the scale, so it is divided out here; an axis with zero
        // scale gets 0 instead of a division by zero.
        MoveRelative({s.x != 0 ? localDelta.x / s.x : 0, s.y != 0 ? localDelta.y / s.y : 0,
                      s.z != 0 ? localDelta.z / s.z : 0});
    }
}

}  // namespace engine
