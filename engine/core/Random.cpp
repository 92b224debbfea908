#include "engine/core/Random.h"

#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace engine {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(Random::kDefaultSeed);
    return engine;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Not std::uniform_int_distribution: its algorithm is the standard library's own, and one
    // seed must give the same draws on every platform the game is built for.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t span = uint64_t{std::mt19937::max()} + 1;
    const uint64_t limit = span - span % range;
    uint64_t x = Engine()();
    while (x >= limit) x = Engine()();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % range));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Draw in [0, 1] so both ends can come up.
    float u = static_cast<float>(Engine()()) / static_cast<float>(std::mt19937::max());
    return min + (max - min) * u;
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

Vector2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius, so without the root points would crowd the centre.
    float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Rounding could push the difference just below zero, where the root would be NaN.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace engine
