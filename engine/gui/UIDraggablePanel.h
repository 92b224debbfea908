#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector.h"

namespace engine {

class UIPanel;

// Scrolls the contents of a clipping panel (on the same object) with a finger: moving the panel
// moves its contents while its clip rectangle stays where it is on the screen. After release the
// panel glides on with the momentum the drag gave it and, when its contents have left the clip
// rectangle, springs back so that they fill it. The fields are open for a scroll view that drives
// the panel itself from its own drag messages.
class UIDraggablePanel : public Behaviour {
    ENGINE_MESSAGES()
  public:
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    // Which axes a drag moves, and how much (1, 0, 0 scrolls sideways only).
    Vector3 scale{1, 0, 0};
    float momentumAmount = 35.0f;
    float momentumDamping = 9.0f;  // per second
    float springStrength = 13.0f;  // per second

    // The drag in progress: the plane fingers are cast on, where the finger last met it, the
    // momentum the drag built (world units per drag step), and the scroll of a wheel.
    Plane dragPlane;
    Vector3 lastPos{0, 0, 0};
    Vector3 momentum{0, 0, 0};
    float scroll = 0.0f;
    bool pressed = false;
    bool calculatedBounds = false;

    // The contents' bounds in the panel's space (recalculated when calculatedBounds is false).
    const Bounds& bounds();
    // Whether the contents are larger than the clip rectangle along a dragged axis.
    bool shouldMove();
    // Moves the panel by a world offset, keeping its clip rectangle in place on the screen.
    void MoveAbsolute(const Vector3& worldOffset);
    // The same with an offset in the panel's own space.
    void MoveRelative(const Vector3& localOffset);
    // How far the contents must move (panel space) to fill the clip rectangle.
    Vector3 CalculateConstrainOffset();
    // Starts the spring back inside the bounds (or jumps there when instant). False when the
    // contents are already in place.
    bool RestrictWithinBounds(bool instant);
    void StopSpring() { springing_ = false; }
    bool isSpringing() const { return springing_; }

    // Event-handler input: a press starts a drag from the finger, a drag moves with it.
    void Press(bool isPressed);
    void Drag(const Vector2& screenPosition);
    void OnPress(bool isPressed);
    void OnDrag(Vector2 delta);

    void Awake() override;
    void LateUpdate() override;

  private:
    UIPanel* panel_ = nullptr;
    Bounds bounds_;
    bool springing_ = false;
    Vector3 springTarget_{0, 0, 0};  // local position the spring runs to
};

}  // namespace engine
