/*
 * Keeps a plane as a unit normal and an offset, so a dot product plus the offset gives a signed
 * distance, positive on the normal's side.
 */
#include "engine/math/Plane.h"

#include <cmath>

namespace engine {

Plane::Plane(const Vector3& inNormal, const Vector3& inPoint) {
    SetNormalAndPosition(inNormal, inPoint);
}

// Only the normal is rescaled, so d must already be measured along the unit normal.
Plane::Plane(const Vector3& inNormal, float d) : normal(Vec3::Normalize(inNormal)), distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) {
    SetNormalAndPosition(Vec3::Cross(b - a, c - a), a);
}

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal = Vec3::Normalize(inNormal);
    // Normal (0, 1, 0) through (0, 3, 0) gives -3, which puts (0, 5, 0) at distance 2.
    distance = -Vec3::Dot(normal, inPoint);
}

float Plane::GetDistanceToPoint(const Vector3& p) const {
    return Vec3::Dot(normal, p) + distance;
}

Vector3 Plane::ClosestPointOnPlane(const Vector3& p) const {
    return p - normal * GetDistanceToPoint(p);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vec3::Dot(ray.direction, normal);
    float ndot = -Vec3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // Measured in lengths of ray.direction.
    enter = ndot / vdot;
    return enter > 0.0f;
}

}  // namespace engine
