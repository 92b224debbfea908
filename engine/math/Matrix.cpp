/*
 * Composes transforms and applies them: points enter with w = 1 and pick up the translation,
 * vectors with w = 0 and do not.
 */
#include "engine/math/Matrix.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::Matrix {

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies scale before rotation; the translation column comes
    // last.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
    glm::vec4 r = m * glm::vec4(p, 1.0f);
    // The divide undoes perspective; a zero w skips it.
    return r.w != 0.0f ? Vector3(r) / r.w : Vector3(r);
}

Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p) {
    return Vector3(m * glm::vec4(p, 1.0f));
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) {
    return Vector3(m * glm::vec4(v, 0.0f));
}

}  // namespace engine::Matrix
