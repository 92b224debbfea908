/*
 * Places or scales an object by the screen's aspect on the first update, then leaves it alone
 * until debug asks for one more pass.
 */
#include "src/flow/AspectRatioMover.h"

#include "engine/core/Transform.h"
#include "engine/graphics/Screen.h"
#include "engine/math/Mathf.h"

namespace tiko {

void AspectRatioMover::Update() {
    if (isInitialized && !debug) return;
    debug = false;
    currentAspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    float t = engine::Mathf::Clamp(
        (currentAspect - referenceMinAspect) / (referenceMaxAspect - referenceMinAspect), 0.0f,
        1.0f);
    // The blend needs no clamping of its own because t is already within 0 to 1; screens beyond
    // either reference get that end's pose.
    if (fix == Fix::POSITION || fix == Fix::BOTH)
        transform()->SetLocalPosition(
            engine::Vec3::LerpUnclamped(referencePosition, maxOffsetPosition, t));
    if (fix == Fix::SCALE || fix == Fix::BOTH)
        transform()->SetLocalScale(engine::Vec3::LerpUnclamped(referenceScale, maxOffsetScale, t));
    isInitialized = true;
}

}  // namespace tiko
