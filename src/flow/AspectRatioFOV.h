#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"

namespace tiko {

// Widens a camera between two reference aspect ratios, so narrow and wide screens both frame
// the scene.
class AspectRatioFOV : public engine::Behaviour {
  public:
    enum class Mode : int32_t { LANDSCAPE = 0, PORTRAIT = 1 };

    Mode mode = Mode::LANDSCAPE;
    engine::Ref<engine::Camera> thisCamera;
    float referenceMaxAspect = 0, referenceMinAspect = 0, currentAspect = 0;
    float baseSize = 1, maxSize = 1;
    float baseFov = 40, maxFov = 40;
    bool isInitialized = false;
    bool debug = false;

    void Update() override;
};

}  // namespace tiko
