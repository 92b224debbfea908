#pragma once

#include "engine/math/Vector.h"

namespace engine {

class Collider;

// A ray cast's finding without weak handles: cheap to fill and copy by the hundred, valid only
// during the current call. Physics turns the winner into a RaycastHit.
struct RayHit {
    const Collider* collider = nullptr;  // null: no hit
    float distance = 0;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // unit, facing the ray
    int triangleIndex = -1;   // mesh colliders only
    Vector3 barycentricCoordinate{0, 0, 0};
    Vector2 textureCoord{0, 0};   // first texture channel
    Vector2 textureCoord2{0, 0};  // second channel
};

}  // namespace engine
