#pragma once

#include "engine/core/Behaviour.h"

namespace vumo::orvix {

// The gesture system's start-up object ("AndroidGestures/AK Finger Gestures Initializer"):
// switches touch gesture recognition on if it is not yet, then removes itself.
class GesturesInitializer : public engine::Behaviour {
  public:
    // Registers the prefab under its resource path; safe to call more than once.
    static void RegisterPrefab();
    void Awake() override;
};

}  // namespace vumo::orvix
