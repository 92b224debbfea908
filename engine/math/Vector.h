#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};

// Left-handed cross product as the game's world uses it: Cross(up, forward) == right.
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}
inline float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
inline float Magnitude(const Vector3& v) {
    return glm::length(v);
}
inline float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
Vector3 Normalize(const Vector3& v);  // zero for vectors too short to normalise
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// Angle between two directions in degrees, 0..180.
float Angle(const Vector3& from, const Vector3& to);
// Turns current towards target by at most maxRadiansDelta and changes its length by at most
// maxMagnitudeDelta.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Scale(const Vector3& a, const Vector3& b);
}  // namespace Vec3

namespace Vec2 {
inline constexpr Vector2 zero{0, 0};
inline constexpr Vector2 one{1, 1};
inline float Distance(const Vector2& a, const Vector2& b) {
    return glm::length(a - b);
}
inline float Magnitude(const Vector2& v) {
    return glm::length(v);
}
Vector2 Normalize(const Vector2& v);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
// Unsigned angle in degrees, 0..180.
float Angle(const Vector2& from, const Vector2& to);
// Signed angle in degrees, positive counter-clockwise.
float SignedAngle(const Vector2& from, const Vector2& to);
}  // namespace Vec2

}  // namespace engine
