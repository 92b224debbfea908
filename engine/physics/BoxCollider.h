#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local space; the object's world transform applies.
class BoxCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s) { size_ = s; }

    bool Intersect(const Ray& ray, float maxDistance, RayHit& hit) const override;
    Bounds bounds() const override;

  private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
