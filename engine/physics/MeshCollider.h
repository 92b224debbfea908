#pragma once

#include <cstdint>
#include <future>
#include <glm/mat3x3.hpp>
#include <memory>

#include "engine/math/Matrix.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshBvh.h"

namespace engine {

class Mesh;

// A collider in the shape of a mesh. Keeps a BVH of the mesh in local space, rebuilt when the
// mesh changes; the object's world transform applies to every query. The tree of a mesh given to
// it is built at once on a worker, while the scene loads, so that no first touch waits for it.
// Hits report the triangle and both texture coordinates interpolated over it.
class MeshCollider : public Collider {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    bool Intersect(const Ray& ray, float maxDistance, RayHit& hit) const override;
    // Takes the inverse matrix once and sends the rays through the tree in packets.
    void IntersectMany(const Ray* rays, int count, float maxDistance, RayHit* best) const override;
    Bounds bounds() const override;

    // The hierarchy as it stands after the last query or Refresh (tests, benchmarks).
    const MeshBvh& bvh() const { return bvh_; }
    // Builds the hierarchy now if the mesh changed since.
    void Refresh() const;

  private:
    // Brings the cached inverse up to date with the transform; false when there is nothing
    // to hit.
    bool Prepare() const;
    void ToLocal(const Ray& ray, Vector3& origin, Vector3& direction) const;
    void Complete(const Ray& ray, const MeshBvh::Hit& h, RayHit& hit) const;

    std::shared_ptr<Mesh> mesh_;
    mutable MeshBvh bvh_;
    // The tree being built on a worker, for this mesh at this version.
    mutable std::future<MeshBvh> building_;
    const Mesh* buildingFor_ = nullptr;
    uint64_t buildingVersion_ = 0;
    mutable const Mesh* builtFor_ = nullptr;
    mutable uint64_t builtVersion_ = 0;
    // The world matrix and its inverse as of a transform change count: a grid of rays against a
    // still object inverts once, and does not even fetch the matrix again.
    mutable uint64_t matrixCount_ = 0;
    mutable Matrix4x4 lastWorld_{0.0f};
    mutable Matrix4x4 lastInverse_{1.0f};
    mutable glm::mat3 normalMatrix_{1.0f};
};

}  // namespace engine
