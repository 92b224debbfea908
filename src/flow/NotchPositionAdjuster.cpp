/*
 * Once at start, looks from the root transform for a GuiNotchPositioner and raises local y by its
 * offset times moveFactor: 40 pixels at 0.5 add 20.
 */
#include "src/flow/NotchPositionAdjuster.h"

#include "engine/core/GameObject.h"
#include "src/flow/GuiNotchPositioner.h"

namespace tiko {

void NotchPositionAdjuster::Start() {
    auto* positioner =
        transform()->root()->gameObject()->GetComponentInChildren<GuiNotchPositioner>(true);
    if (!positioner) return;
    float offset = positioner->GetNotchOffsetInPixels();
    engine::Vector3 p = transform()->localPosition();
    p.y += offset * moveFactor;
    transform()->SetLocalPosition(p);
}

}  // namespace tiko
