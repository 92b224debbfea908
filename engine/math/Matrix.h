/*
 * Names the matrix type and declares how to build a transform and apply it to points and
 * directions.
 */
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

using Matrix4x4 = glm::mat4;

namespace Matrix {
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p);  // with perspective divide
// Ignores the resulting w, which suits matrices from TRS, where it stays 1.
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p);
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v);
}  // namespace Matrix

}  // namespace engine
