/*
 * Vector helpers for three and two dimensions that define a result where plain arithmetic would
 * divide by zero. Vectors too short to have a direction give zero vectors or zero angles, and the
 * move functions land exactly on the target once it is within reach.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace Vec3 {

Vector3 Normalize(const Vector3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : zero;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters when maxDistanceDelta is negative: without it, equal points would
    // divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

// Direction and length change separately and are joined at the end. From (2, 0, 0) towards (0, 4,
// 0) with limits 0.5 and 1, the direction turns 0.5 radians about z and the length becomes 3,
// giving about (2.63, 1.44, 0).
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
    float curMag = glm::length(current);
    float tgtMag = glm::length(target);
    if (curMag < 1e-6f || tgtMag < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 a = current / curMag;
    Vector3 b = target / tgtMag;
    float dot = Mathf::Clamp(glm::dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(dot);
    float newMag = Mathf::MoveTowards(curMag, tgtMag, maxMagnitudeDelta);
    if (angle < 1e-6f) return b * newMag;
    float step = std::min(angle, maxRadiansDelta);
    Vector3 axis = glm::cross(a, b);
    // Nearly equal directions have already returned, so a vanishing cross product here means
    // opposite ones.
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any perpendicular axis will do.
        axis = glm::cross(a, std::fabs(a.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    // Rodrigues' rotation of a about axis by step.
    Vector3 rotated = a * std::cos(step) + glm::cross(axis, a) * std::sin(step) +
                      axis * glm::dot(axis, a) * (1.0f - std::cos(step));
    return glm::normalize(rotated) * newMag;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < 1e-15f) return zero;
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) on (2, 0, 0) gives 6
    // / 4 * 2 = 3 along x.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A zero planeNormal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

}  // namespace Vec3

namespace Vec2 {

Vector2 Normalize(const Vector2& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : zero;
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

float Angle(const Vector2& from, const Vector2& to) {
    float denom = glm::length(from) * glm::length(to);
    if (denom < 1e-15f) return 0.0f;
    float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector2& from, const Vector2& to) {
    float unsignedAngle = Angle(from, to);
    // The sign is that of the 2D cross product. Zero counts as positive, so opposite vectors give
    // +180.
    float sign = from.x * to.y - from.y * to.x >= 0.0f ? 1.0f : -1.0f;
    return unsignedAngle * sign;
}

}  // namespace Vec2
}  // namespace engine
