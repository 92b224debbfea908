#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx);
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    void Expand(float amount);
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
    // Distance along the ray to the box (0 when the origin is inside), or false.
    bool IntersectRay(const Ray& ray, float& distance) const;
    Vector3 ClosestPoint(const Vector3& p) const;
};

}  // namespace engine
