/*
 * Fits a camera to the screen's shape on the first update, and again whenever debug is set. The
 * screen's aspect, placed between two reference values, blends the orthographic size or the field
 * of view from base to max.
 */
#include "src/flow/AspectRatioFOV.h"

#include "engine/graphics/Screen.h"
#include "engine/math/Mathf.h"

namespace tiko {

void AspectRatioFOV::Update() {
    if (isInitialized && !debug) return;
    debug = false;
    if (mode == Mode::LANDSCAPE) {
        referenceMaxAspect = 2.164251f;
        referenceMinAspect = 1.5f;
    } else {
        // Max is smaller than min here, so both differences below are negative and t still grows
        // as the screen narrows: 0.5625 gives about -0.104 / -0.205 = 0.51.
        referenceMaxAspect = 0.46205357f;
        referenceMinAspect = 0.6666667f;
    }
    if (!thisCamera) thisCamera = GetComponent<engine::Camera>();
    currentAspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    float t = engine::Mathf::Clamp(
        (currentAspect - referenceMinAspect) / (referenceMaxAspect - referenceMinAspect), 0.0f,
        1.0f);
    if (thisCamera) {
        if (thisCamera->orthographic())
            thisCamera->SetOrthographicSize(engine::Mathf::Lerp(baseSize, maxSize, t));
        else
            thisCamera->SetFieldOfView(engine::Mathf::Lerp(baseFov, maxFov, t));
    }
    isInitialized = true;
}

}  // namespace tiko
