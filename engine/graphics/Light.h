#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

// A directional light shining along its transform's forward axis. Lit shaders use the first
// active one; with none they get only the ambient colour.
class Light : public Behaviour {
  public:
    Light();
    ~Light() override;

    Color color{1, 1, 1, 1};
    float intensity = 1.0f;

    static Light* main();
    // The colour every lit surface gets from all around.
    static inline Color ambient{0.25f, 0.25f, 0.28f, 1.0f};
};

}  // namespace engine
