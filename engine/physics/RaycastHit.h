#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Transform;

// What a ray cast found. The collider and transform are weak handles, so a hit kept across
// frames reads as empty once its object is gone.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // unit, facing the ray
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform;
    // Mesh colliders only; -1 and zeros for the others.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate{0, 0, 0};
    Vector2 textureCoord{0, 0};   // first texture channel, interpolated over the triangle
    Vector2 textureCoord2{0, 0};  // second channel
};

}  // namespace engine
