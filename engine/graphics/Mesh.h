#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

namespace detail {
struct MeshGpu;  // the GL buffers; made on first draw
}

// Triangle mesh data on the CPU. Usable without a GL context: the GPU copy is made, and
// refreshed after a change, when the mesh is next drawn.
class Mesh {
  public:
    Mesh();
    explicit Mesh(std::string name);
    // Copies the data, not the GPU buffers.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }    // texture coordinates, channel 1
    const std::vector<Vector2>& uv2() const { return uv2_; }  // channel 2
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }  // three indices a triangle
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting the vertices keeps the other channels only if their length still matches.
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetUV2(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Indices out of range are refused with a log line (the mesh keeps its old triangles).
    // Bounds are recalculated, as callers always want after new geometry.
    void SetTriangles(std::vector<int> t);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // Smooth normals: area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    void Clear();

    // Grows by one on every change of vertex data or triangles; readers (a collider's BVH, the
    // GPU copy) rebuild when it differs from what they saw.
    uint64_t version() const { return version_; }
    void MarkModified() { ++version_; }

    // Built-in shapes, centred on the origin.
    static std::shared_ptr<Mesh> CreateCube(float size = 1.0f);
    static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);  // faces -z
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24,
                                              int rings = 16);

    // For the renderer: the GPU copy, refreshed if the data changed. Needs a current context.
    detail::MeshGpu& Gpu() const;

  private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Bounds bounds_;
    uint64_t version_ = 1;
    mutable std::unique_ptr<detail::MeshGpu> gpu_;
};

}  // namespace engine
