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
    std::erase(Registry(), this);
}

const std::vector<Collider*>& Collider::all() {
    return Registry();
}

void Collider::FillHit(const Ray& ray, float distance, const Vector3& normal,
                       RaycastHit& hit) const {
    hit.point = ray.origin + ray.direction * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    hit.transform = transform();
    hit.triangleIndex = -1;
    hit.barycentricCoordinate = {0, 0, 0};
    hit.textureCoord = {0, 0};
    hit.textureCoord2 = {0, 0};
}

}  // namespace engine
