/*
 * Tests a ray against a box by moving the ray into the box's local space, where the faces line up
 * with the axes, and clipping it against the three pairs of faces. The hit goes back to world
 * space, and bounds() wraps the eight transformed corners.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/math/Matrix.h"

namespace engine {

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, RayHit& hit) const {
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    Matrix4x4 toLocal = glm::inverse(toWorld);
    // The local direction keeps the world length's parameter: t along it is the world distance.
    Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1));
    Vector3 d = Vector3(toLocal * Vector4(ray.direction, 0));
    // abs lets a negative size describe the same box as a positive one.
    Vector3 half = glm::abs(size_) * 0.5f;
    Vector3 mn = center_ - half, mx = center_ + half;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces: outside them the ray can never enter, between them the
        // axis sets no limit.
        if (d[a] == 0) {
            if (o[a] < mn[a] || o[a] > mx[a]) return false;
            continue;
        }
        float inv = 1.0f / d[a];
        float t0 = (mn[a] - o[a]) * inv, t1 = (mx[a] - o[a]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside only once it has entered on every axis, so the latest entry counts and
        // its axis names the face. From z -5 along +z to a unit box, that is 4.5.
        if (t0 > enter) {
            enter = t0;
            enterAxis = a;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // A negative entry means the origin is inside the box or past it.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;

    Vector3 n(0, 0, 0);
    n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    // The inverse transpose keeps the normal perpendicular to the face under uneven scale.
    Vector3 worldNormal = Vec3::Normalize(glm::transpose(glm::mat3(toLocal)) * n);
    hit = RayHit{};
    hit.collider = this;
    hit.distance = enter;
    hit.point = ray.origin + ray.direction * enter;
    hit.normal = worldNormal;
    return true;
}

Bounds BoxCollider::bounds() const {
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 half = glm::abs(size_) * 0.5f;
    // Starts from the box's centre, which lies among the corners, so the seed adds no extra
    // volume.
    Bounds b(Matrix::MultiplyPoint3x4(m, center_), Vector3(0, 0, 0));
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: 5 gives +x, -y, +z.
        Vector3 corner = center_ + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                           i & 4 ? half.z : -half.z);
        b.Encapsulate(Matrix::MultiplyPoint3x4(m, corner));
    }
    return b;
}

}  // namespace engine
