#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

bool Takes(const Collider* c, int layerMask) {
    if (!c->isActiveAndEnabled()) return false;
    int layer = c->gameObject()->layer();
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool any = false;
    float best = maxDistance;
    RaycastHit candidate;
    for (Collider* c : Collider::all()) {
        if (!Takes(c, layerMask)) continue;
        if (c->Raycast(ray, candidate, best) && (!any || candidate.distance < best)) {
            best = candidate.distance;
            hit = std::move(candidate);
            any = true;
        }
    }
    return any;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    RaycastHit hit;
    for (Collider* c : Collider::all())
        if (Takes(c, layerMask) && c->Raycast(ray, hit, maxDistance)) hits.push_back(hit);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace engine
