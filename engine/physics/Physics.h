#pragma once

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Ray casts against the enabled colliders of active objects whose layer is in the mask (bit n
// for layer n).
class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // The nearest hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    // The same without weak handles, for callers that use the hit within the call.
    static bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    // `count` rays at once, each answered as Raycast would (hits[i].collider null for a miss):
    // the colliders are chosen once, and each takes its inverse matrix once for all the rays.
    // Returns how many rays hit.
    static int RaycastMany(const Ray* rays, int count, RayHit* hits,
                           float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers);
    // Every collider the ray meets within maxDistance, one hit each (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
