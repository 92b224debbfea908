/*
 * Holds two poses, one for each reference aspect, and the flags that limit applying them to a
 * single pass. The default aspects run from wide to narrow, so max is the smaller number.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace tiko {

// Moves and/or scales its object between two reference aspect ratios.
class AspectRatioMover : public engine::Behaviour {
  public:
    enum class Fix : int32_t { SCALE = 0, POSITION = 1, BOTH = 2 };

    Fix fix = Fix::SCALE;
    float referenceMaxAspect = 0.46205357f;
    float referenceMinAspect = 0.6666667f;
    float currentAspect = 0;
    engine::Vector3 referencePosition{0, 0, 0};
    // The whole local position used at the max aspect, not an amount added to referencePosition.
    engine::Vector3 maxOffsetPosition{0, 0, 0};
    engine::Vector3 referenceScale{1, 1, 1};
    engine::Vector3 maxOffsetScale{1, 1, 1};
    engine::Vector3 startPosition{0, 0, 0};
    bool isInitialized = false;
    bool debug = false;

    void Update() override;
};

}  // namespace tiko
