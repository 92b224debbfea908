#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    Plane(const Vector3& inNormal, float d);
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    float GetDistanceToPoint(const Vector3& p) const;
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    Vector3 ClosestPointOnPlane(const Vector3& p) const;
    // True when the ray meets the plane in front of its origin; enter is the distance along it.
    // A ray running parallel gives false with enter 0; one pointing away gives false with the
    // (negative) distance behind its origin.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
