#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// A shape that ray casts can hit. Only enabled colliders of active objects take part in
// Physics queries; Raycast on the collider itself tests the shape regardless.
class Collider : public Behaviour {
  public:
    Collider();
    ~Collider() override;

    // The nearest front-facing hit along the ray within maxDistance, in world space. A ray that
    // starts inside the shape does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The same without weak handles: fills `hit` only when the shape is met.
    virtual bool Intersect(const Ray& ray, float maxDistance, RayHit& hit) const = 0;
    // Many rays at once: where ray i meets the shape nearer than best[i] (or best[i] holds no
    // hit and the meeting is within maxDistance), best[i] becomes this hit. Shapes may take
    // their inverse matrix once for the whole batch.
    virtual void IntersectMany(const Ray* rays, int count, float maxDistance, RayHit* best) const;
    // World-space box around the shape.
    virtual Bounds bounds() const = 0;

    // Every collider that exists, in creation order.
    static const std::vector<Collider*>& all();

    // The finding with weak handles to this collider and its transform.
    void ToRaycastHit(const RayHit& found, RaycastHit& hit) const;
};

}  // namespace engine
