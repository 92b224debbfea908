#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/shared/TFDragEvent.h"

namespace tiko {

// One arm of the colour wheel ("Button_WheelArm_<n>"), hanging on a pivot (its parent) that it
// turns: out to its place round the wheel while the wheel unfolds or spins, back to where the
// scene put it while the wheel folds, and out of sight while it lies inside the wheel's folded
// window. A finger dragging it spins the wheel.
class ColorSelectWheelArm : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    int armNumber = 0;
    engine::Ref<engine::Transform> pivot;
    float pivotOrgRot = 0.0f;  // the pivot's z angle as the scene made it: folded
    float offset = 90.0f;      // armNumber * 30 + 90
    float stopMin = 0.0f;      // armNumber * 30: where the arm sits round the 600-degree wheel
    bool doneOpening = false;
    bool doneClosing = false;
    bool hidden = false;

    void Start() override;
    void FixedUpdate() override;
    void Drag(const TFDragEvent& dragEvent);

    // Whether an arm at `stopMin` lies in the folded window of a wheel turned to `rotation`.
    static bool IsHidden(float rotation, float stopMin);
    // The pivot's z angle of a shown arm on a wheel turned to `rotation`.
    float ShownAngle(float rotation) const;

    // Jumps to the end of the unfolding or the folding; `quietly` leaves the wheel's count alone.
    void FinishOpening(bool quietly = false);
    void FinishClosing(bool quietly = false);

  private:
    float PivotAngle() const;
    void SetPivotAngle(float degrees);
    // Turns the pivot towards `target` at the unfolding speed; true once it is there.
    bool TurnTowards(float target);
};

}  // namespace tiko
