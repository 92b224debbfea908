#pragma once

#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

// The one source of randomness; seeded from --seed so runs repeat.
class Random {
  public:
    static constexpr uint32_t kDefaultSeed = 12345u;

    static void InitState(uint32_t seed);
    // min inclusive, max exclusive; returns min when max <= min.
    static int Range(int min, int max);
    // Both ends inclusive.
    static float Range(float min, float max);
    static float value();  // 0..1 inclusive
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
};

}  // namespace engine
