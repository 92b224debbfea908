/*
 * Works on a box held as a center and half sizes, deriving its corners whenever a test or an edit
 * needs them. Growing to take in a point rebuilds both fields through SetMinMax. Faces count as
 * inside, so boxes that merely touch intersect.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

// A default box is a single point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Vector3& p) {
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
}

void Bounds::Expand(float amount) {
    // The amount is added to the full size, half on each side: 2 takes a width of 4 to 6.
    extents += Vector3(amount * 0.5f);
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
           amx.z >= bmn.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    Vector3 mn = min(), mx = max();
    for (int i = 0; i < 3; ++i) {
        // Dividing by a near-zero component is avoided: such a ray never leaves its slab, so only
        // its origin decides.
        if (std::fabs(ray.direction[i]) < 1e-12f) {
            if (ray.origin[i] < mn[i] || ray.origin[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / ray.direction[i];
        float t1 = (mn[i] - ray.origin[i]) * inv;
        float t2 = (mx[i] - ray.origin[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is in the box where its three slab intervals overlap; an empty overlap is a
        // miss.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0.0f) return false;
    distance = std::max(tmin, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    return glm::clamp(p, min(), max());
}

}  // namespace engine
