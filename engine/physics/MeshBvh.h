#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// A bounding-volume hierarchy over a triangle list, built with the binned surface-area
// heuristic (12 bins, at most 4 triangles a leaf). Answers the nearest hit of a ray.
class MeshBvh {
  public:
    struct Hit {
        float t = 0;
        int triangle = -1;   // index into the triangle list (three indices a triangle)
        float u = 0, v = 0;  // weights of the triangle's second and third vertex
    };

    void Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
    void Clear();
    bool empty() const { return tris_.empty(); }

    // origin + t * direction with 0 <= t <= maxT; the direction need not be unit length.
    // Only faces seen from the front count: clockwise as seen from the ray's origin, that is
    // Cross(b - a, c - a) against the ray; faceSign -1 takes the other side.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxT, float faceSign,
                 Hit& hit) const;

    // Up to kPacket rays through the tree together (coherent rays, such as a decal's grid, share
    // most of their nodes). For each ray i with maxT[i] as its limit, hits[i].triangle is -1 when
    // it met nothing nearer. The same nearest distances as Raycast gives each ray alone.
    static constexpr int kPacket = 8;
    void RaycastPacket(const Vector3* origins, const Vector3* directions, int count,
                       const float* maxT, float faceSign, Hit* hits) const;

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    int triangleCount() const { return static_cast<int>(tris_.size()); }
    int depth() const { return depth_; }

  private:
    void RaycastWide(const Vector3* origins, const Vector3* directions, int count,
                     const float* maxT, float faceSign, Hit* hits) const;
    struct Node {
        float box[2][3];      // min, max
        int32_t leftOrFirst;  // inner: index of the left child (the right one follows); leaf: first
                              // triangle
        int32_t count;        // inner nodes: -1 - the axis the children were split along
    };
    struct Tri {
        Vector3 v0, e1, e2;
        int32_t index;
    };
    std::vector<Node> nodes_;
    std::vector<Tri> tris_;
    int depth_ = 0;
};

}  // namespace engine
