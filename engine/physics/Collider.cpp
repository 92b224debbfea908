/*
 * Keeps a list of every live collider, which constructors join and destructors leave, and builds
 * the shared ray queries on each shape's own Intersect. Results travel as plain RayHit values and
 * gain handles only in ToRaycastHit.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<Collider*>& Registry() {
    // Never destroyed: colliders still in the scene at exit take themselves off it late.
    static auto* colliders = new std::vector<Collider*>;
    return *colliders;
}
}  // namespace

Collider::Collider() {
    Registry().push_back(this);
}

Collider::~Collider() {
    // Erasing keeps the others in creation order. It also shifts the list that all() exposes by
    // reference, so no collider may be created or destroyed while a caller loops over it.
    std::erase(Registry(), this);
}

const std::vector<Collider*>& Collider::all() {
    return Registry();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    RayHit found;
    if (!Intersect(ray, maxDistance, found)) return false;
    ToRaycastHit(found, hit);
    return true;
}

void Collider::IntersectMany(const Ray* rays, int count, float maxDistance, RayHit* best) const {
    for (int i = 0; i < count; ++i) {
        // An earlier hit shortens the search, so best can be carried from one collider to the
        // next; on a tie the earlier hit stays.
        float limit = best[i].collider ? best[i].distance : maxDistance;
        RayHit found;
        if (Intersect(rays[i], limit, found) && (!best[i].collider || found.distance < limit))
            best[i] = found;
    }
}

void Collider::ToRaycastHit(const RayHit& found, RaycastHit& hit) const {
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = found.distance;
    // Records this collider and ignores found.collider, so the finding must come from this shape.
    hit.collider = const_cast<Collider*>(this);
    hit.transform = transform();
    hit.triangleIndex = found.triangleIndex;
    hit.barycentricCoordinate = found.barycentricCoordinate;
    hit.textureCoord = found.textureCoord;
    hit.textureCoord2 = found.textureCoord2;
}

}  // namespace engine
