#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <memory>

#include "engine/math/Matrix.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshBvh.h"

namespace engine {

class Mesh;

// A collider in the shape of a mesh. Keeps a BVH of the mesh in local space, rebuilt when the
// mesh changes; the object's world transform applies to every query. Hits report the triangle
// and both texture coordinates interpolated over it.
class MeshCollider : public Collider {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    Bounds bounds() const override;

    // The hierarchy as it stands after the last query or Refresh (tests, benchmarks).
    const MeshBvh& bvh() const { return bvh_; }
    // Builds the hierarchy now if the mesh changed since.
    void Refresh() const;

  private:
    std::shared_ptr<Mesh> mesh_;
    mutable MeshBvh bvh_;
    mutable const Mesh* builtFor_ = nullptr;
    mutable uint64_t builtVersion_ = 0;
    // The last world matrix and its inverse: a grid of rays against a still object inverts once.
    mutable Matrix4x4 lastWorld_{0.0f};
    mutable Matrix4x4 lastInverse_{1.0f};
    mutable glm::mat3 normalMatrix_{1.0f};
};

}  // namespace engine
