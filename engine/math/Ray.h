/*
 * Pairs an origin with a unit direction, so the distance given to GetPoint is a true length.
 */
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // kept normalised

    Ray() = default;
    // A direction too short to normalise becomes zero.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec3::Normalize(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
