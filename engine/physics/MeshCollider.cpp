/*
 * Lets rays hit a mesh by moving them into its local space and searching a MeshBvh there.
 * SetSharedMesh starts building the tree in a job, and the next query takes it over or builds one
 * itself. Every query calls Prepare first, which brings tree and matrices up to date, and Complete
 * turns the tree's answer into a world-space hit. Even const queries can therefore change the
 * cached state.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Async.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Mesh.h"
#include "engine/math/Matrix.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Forgetting the built mesh forces a refresh even if the new mesh has the old one's address
    // and version.
    builtFor_ = nullptr;
    building_ = {};
    if (!mesh_) return;
    buildingFor_ = mesh_.get();
    buildingVersion_ = mesh_->version();
    // The job works on copies of the lists, so later changes to the mesh do not reach it.
    building_ = Async([vertices = mesh_->vertices(), triangles = mesh_->triangles()] {
        MeshBvh tree;
        tree.Build(vertices, triangles);
        return tree;
    });
}

void MeshCollider::Refresh() const {
    if (!mesh_) {
        bvh_.Clear();
        builtFor_ = nullptr;
        return;
    }
    if (builtFor_ == mesh_.get() && builtVersion_ == mesh_->version()) return;
    if (building_.valid()) {
        // The whole tree is returned here, so a query that arrives early cannot go on until the
        // job is done.
        MeshBvh tree = building_.get();
        // A tree started for another mesh or an older version is dropped, and the current one is
        // built in place below.
        if (buildingFor_ == mesh_.get() && buildingVersion_ == mesh_->version()) {
            bvh_ = std::move(tree);
            builtFor_ = mesh_.get();
            builtVersion_ = mesh_->version();
            return;
        }
    }
    bvh_.Build(mesh_->vertices(), mesh_->triangles());
    builtFor_ = mesh_.get();
    builtVersion_ = mesh_->version();
}

// False means there is nothing to hit. The matrices are set only on a true return, so ToLocal and
// Complete must come after it.
bool MeshCollider::Prepare() const {
    Refresh();
    if (bvh_.empty()) return false;
    if (matrixCount_ == Transform::changeCount()) return true;
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // A new count does not show that this object moved, so comparing matrices can still save the
    // inverse.
    if (toWorld != lastWorld_) {
        lastWorld_ = toWorld;
        lastInverse_ = glm::inverse(toWorld);
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns (1, 1, 0) into (0.5, 1, 0) before normalising.
        normalMatrix_ = glm::transpose(glm::mat3(lastInverse_));
    }
    matrixCount_ = Transform::changeCount();
    return true;
}

void MeshCollider::ToLocal(const Ray& ray, Vector3& o, Vector3& d) const {
    const Matrix4x4& m = lastInverse_;
    const Vector3 c0(m[0]), c1(m[1]), c2(m[2]), c3(m[3]);
    // The local direction is not normalised, so t along it stays the world distance.
    const Vector3& wo = ray.origin;
    const Vector3& wd = ray.direction;
    o = c0 * wo.x + c1 * wo.y + c2 * wo.z + c3;
    // Directions leave out the translation c3. At scale 2, a unit direction becomes 0.5 long, so a
    // surface 1 local unit away is met at t = 2.
    d = c0 * wd.x + c1 * wd.y + c2 * wd.z;
}

void MeshCollider::Complete(const Ray& ray, const MeshBvh::Hit& h, RayHit& hit) const {
    const auto& verts = mesh_->vertices();
    const auto& tris = mesh_->triangles();
    int i0 = tris[3 * h.triangle], i1 = tris[3 * h.triangle + 1], i2 = tris[3 * h.triangle + 2];
    Vector3 faceNormal = glm::cross(verts[i1] - verts[i0], verts[i2] - verts[i0]);
    Vector3 worldNormal = normalMatrix_ * faceNormal;
    float length = std::sqrt(glm::dot(worldNormal, worldNormal));
    // A normal of length zero stays zero instead of becoming NaN.
    worldNormal = length > 0 ? worldNormal / length : Vector3(0, 0, 0);

    hit.collider = this;
    hit.distance = h.t;
    hit.point = ray.origin + ray.direction * h.t;
    hit.normal = worldNormal;
    float w0 = 1.0f - h.u - h.v;
    hit.triangleIndex = h.triangle;
    hit.barycentricCoordinate = {w0, h.u, h.v};
    // Coordinates are blended only when there is one per vertex; otherwise the vertex indices
    // might not fit the list.
    const auto& uv = mesh_->uv();
    hit.textureCoord =
        uv.size() == verts.size() ? uv[i0] * w0 + uv[i1] * h.u + uv[i2] * h.v : Vector2(0, 0);
    const auto& uv2 = mesh_->uv2();
    hit.textureCoord2 =
        uv2.size() == verts.size() ? uv2[i0] * w0 + uv2[i1] * h.u + uv2[i2] * h.v : Vector2(0, 0);
}

bool MeshCollider::Intersect(const Ray& ray, float maxDistance, RayHit& hit) const {
    if (!Prepare()) return false;
    Vector3 o, d;
    ToLocal(ray, o, d);
    // Front faces are judged in local space, where a mirrored object's ray is mirrored too.
    MeshBvh::Hit h;
    if (!bvh_.Raycast(o, d, maxDistance, 1.0f, h)) return false;
    Complete(ray, h, hit);
    return true;
}

void MeshCollider::IntersectMany(const Ray* rays, int count, float maxDistance,
                                 RayHit* best) const {
    if (!Prepare()) return;
    constexpr int kPacket = MeshBvh::kPacket;
    Vector3 origins[kPacket], directions[kPacket];
    float limits[kPacket];
    MeshBvh::Hit found[kPacket];
    for (int first = 0; first < count; first += kPacket) {
        // 20 rays go as packets of 8, 8 and 4.
        const int n = std::min(kPacket, count - first);
        for (int k = 0; k < n; ++k) {
            ToLocal(rays[first + k], origins[k], directions[k]);
            const RayHit& b = best[first + k];
            // The limit is inclusive, so an equally distant hit can come back and is dropped
            // below.
            limits[k] = b.collider ? b.distance : maxDistance;
        }
        bvh_.RaycastPacket(origins, directions, n, limits, 1.0f, found);
        for (int k = 0; k < n; ++k) {
            if (found[k].triangle < 0) continue;
            RayHit& b = best[first + k];
            // Strictly nearer than another collider's hit, as one ray at a time would judge.
            if (b.collider && !(found[k].t < b.distance)) continue;
            Complete(rays[first + k], found[k], b);
        }
    }
}

// Uses the mesh's own bounds, so it needs neither the tree nor Prepare. Under rotation the box can
// be larger than the mesh needs, because it encloses the corners of the local box.
Bounds MeshCollider::bounds() const {
    if (!mesh_) return Bounds(transform()->position(), Vector3(0, 0, 0));
    Matrix4x4 m = transform()->localToWorldMatrix();
    const Bounds& local = mesh_->bounds();
    Vector3 mn = local.min(), mx = local.max();
    // Starting at the transformed centre keeps the world origin from being included by accident.
    Bounds b(Matrix::MultiplyPoint3x4(m, local.center), Vector3(0, 0, 0));
    // The three bits of i pick min or max per axis: i = 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(Matrix::MultiplyPoint3x4(
            m, Vector3(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z)));
    return b;
}

}  // namespace engine
