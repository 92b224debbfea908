#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector.h"

namespace engine {

using Quaternion = glm::quat;

// Rotations as the game's world uses them: left-handed, y up, Euler angles in degrees applied
// z first, then x, then y.
namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};  // w, x, y, z

Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle in degrees between two rotations, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}
}  // namespace Quat

}  // namespace engine
