/*
 * Casts rays against every registered collider that passes the layer and activity test, and keeps
 * the nearest hit or collects one per collider. The single-ray overloads end in the RayHit one,
 * which shrinks its reach as it finds nearer hits. RaycastMany leaves that to the colliders, which
 * share the hits array as the running best.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// The layer first: most colliders are left out by the mask, and that test is one shift, where
// the object's activity walks its parents.
bool Takes(const Collider* c, int layerMask) {
    int layer = c->gameObject()->layer();
    // The unsigned cast makes the shift bring in zeros even for negative masks such as ~0. With
    // the default mask ~4, layer 2 yields 0 and is refused.
    if (!((static_cast<unsigned>(layerMask) >> layer) & 1u)) return false;
    return c->isActiveAndEnabled();
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    RayHit best;
    if (!Raycast(ray, best, maxDistance, layerMask)) return false;
    // Only the winner pays for its weak handles.
    best.collider->ToRaycastHit(best, hit);
    return true;
}

bool Physics::Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask) {
    bool any = false;
    float best = maxDistance;
    RayHit candidate;
    for (Collider* c : Collider::all()) {
        if (!Takes(c, layerMask)) continue;
        // The first hit is taken even at exactly maxDistance; later ones must be strictly nearer,
        // so the earlier collider wins a tie.
        if (c->Intersect(ray, best, candidate) && (!any || candidate.distance < best)) {
            best = candidate.distance;
            hit = candidate;
            any = true;
        }
    }
    return any;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RayHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

int Physics::RaycastMany(const Ray* rays, int count, RayHit* hits, float maxDistance,
                         int layerMask) {
    // Colliders read these entries as earlier results, so leftovers from a previous call would cut
    // rays short.
    for (int i = 0; i < count; ++i) hits[i] = RayHit{};
    for (Collider* c : Collider::all())
        if (Takes(c, layerMask)) c->IntersectMany(rays, count, maxDistance, hits);
    int found = 0;
    for (int i = 0; i < count; ++i) found += hits[i].collider != nullptr;
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    RaycastHit hit;
    for (Collider* c : Collider::all())
        if (Takes(c, layerMask) && c->Raycast(ray, hit, maxDistance)) hits.push_back(hit);
    // A stable sort leaves hits at equal distance in collider order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace engine
