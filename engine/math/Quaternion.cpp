/*
 * Makes, reads and blends rotation quaternions through glm, with angles passed in and out as
 * degrees. Directions are normalised before they become a rotation, and a direction too short to
 * normalise gives identity. RotateTowards and Slerp both end in SlerpUnclamped and differ only in
 * how they limit t.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/math/Mathf.h"

namespace engine::Quat {
namespace {

// Brings an angle into [0, 360): -90 becomes 270. Values within 1e-4 of 360 snap to 0, so rounding
// noise around zero does not read as 359.9999.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Column 2 of Ry * Rx * Rz is (sin y cos x, -sin x, cos y cos x), which yields x and then y.
    // The clamp keeps rounding from pushing asin out of its domain.
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        x = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // With z fixed at 0, y takes the combined turn: Euler(90, 30, 10) reads back as (90, 20,
        // 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 a = Vec3::Normalize(axis);
    if (Vec3::SqrMagnitude(a) == 0.0f) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, a);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalize(forward);
    if (Vec3::SqrMagnitude(f) == 0.0f) return identity;
    Vector3 r = Vec3::Cross(up, f);
    if (Vec3::SqrMagnitude(r) < 1e-10f) {
        // Up and forward are parallel: any right vector perpendicular to forward.
        r = Vec3::Cross(std::fabs(f.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0), f);
    }
    r = Vec3::Normalize(r);
    // Crossing f with r, in this order, makes r, u, f a proper rotation matrix, as quat_cast
    // needs.
    Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalize(from), b = Vec3::Normalize(to);
    if (Vec3::SqrMagnitude(a) == 0.0f || Vec3::SqrMagnitude(b) == 0.0f) return identity;
    return glm::rotation(a, b);
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value. Angles below about 0.16 degrees
    // return 0.
    float d = std::fabs(Dot(glm::normalize(a), glm::normalize(b)));
    d = Mathf::Min(d, 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Negating b when the dot is negative blends along the shorter way round.
    Quaternion bb = Dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + bb * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the whole angle: 30 of 90 degrees gives t = 1/3.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}
Quaternion Normalize(const Quaternion& q) {
    return glm::normalize(q);
}

}  // namespace engine::Quat
