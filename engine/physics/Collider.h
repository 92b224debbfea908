#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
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
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    // World-space box around the shape.
    virtual Bounds bounds() const = 0;

    // Every collider that exists, in creation order.
    static const std::vector<Collider*>& all();

  protected:
    void FillHit(const Ray& ray, float distance, const Vector3& normal, RaycastHit& hit) const;
};

}  // namespace engine
