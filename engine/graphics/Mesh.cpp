/*
 * Holds triangle data on the CPU, checks it as it comes in and builds the stock shapes.
 * SetVertices comes first, as the other setters measure their input against the vertex count;
 * input that does not fit is logged and refused. Accepted data raises version_, which Gpu compares
 * with the number its buffers were filled from to decide on a new upload. The checks keep every
 * triangle index within the vertices, and RecalculateNormals relies on that.
 */
#include "engine/graphics/Mesh.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/graphics/MeshGpu.h"

namespace engine {

Mesh::Mesh() = default;
Mesh::Mesh(std::string n) : name(std::move(n)) {}
Mesh::~Mesh() = default;

// gpu_ stays null and version_ starts again at 1, so the copy fills buffers of its own when first
// drawn.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      uv2_(o.uv2_),
      colors_(o.colors_),
      triangles_(o.triangles_),
      bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uv_ = o.uv_;
    uv2_ = o.uv2_;
    colors_ = o.colors_;
    triangles_ = o.triangles_;
    bounds_ = o.bounds_;
    // Counts on from this mesh's own number: taking over the other's could match what a reader
    // last saw and hide the change.
    ++version_;
    return *this;
}

namespace {
template <class T>
void DropIfMismatched(std::vector<T>& channel, size_t count) {
    if (!channel.empty() && channel.size() != count) channel.clear();
}
}  // namespace

// Triangles stay only if all indices still fit: going from 24 vertices to 4 drops the whole list
// if one index is 4 or more. Bounds are left as they were, so follow with SetTriangles or
// RecalculateBounds.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    size_t n = vertices_.size();
    DropIfMismatched(normals_, n);
    DropIfMismatched(uv_, n);
    DropIfMismatched(uv2_, n);
    DropIfMismatched(colors_, n);
    for (int i : triangles_)
        if (i < 0 || static_cast<size_t>(i) >= n) {
            triangles_.clear();
            break;
        }
    ++version_;
}

// An empty list is accepted and removes the channel; a wrong length leaves the old normals and the
// version alone. The uv, uv2 and colour setters work alike.
void Mesh::SetNormals(std::vector<Vector3> n) {
    if (!n.empty() && n.size() != vertices_.size()) {
        Log::Error(
            "Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
            "Mesh.vertices array.");
        return;
    }
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Log::Error(
            "Mesh.uv is out of bounds. The supplied array needs to be the same size as the "
            "Mesh.vertices array.");
        return;
    }
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetUV2(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Log::Error(
            "Mesh.uv2 is out of bounds. The supplied array needs to be the same size as the "
            "Mesh.vertices array.");
        return;
    }
    uv2_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    if (!c.empty() && c.size() != vertices_.size()) {
        Log::Error(
            "Mesh.colors is out of bounds. The supplied array needs to be the same size as the "
            "Mesh.vertices array.");
        return;
    }
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetTriangles(std::vector<int> t) {
    if (t.size() % 3 != 0) {
        Log::Error(
            "Failed setting triangles. The number of supplied triangle indices must be a multiple "
            "of 3.");
        return;
    }
    for (int i : t)
        if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) {
            Log::Error(
                "Failed setting triangles. Some indices are referencing out of bounds vertices.");
            return;
        }
    triangles_ = std::move(t);
    RecalculateBounds();
    ++version_;
}

// Adds each face's cross product to its three corners, then normalises the sums. For the first
// triangle of a 1 x 1 quad the edges (0, 1, 0) and (1, 1, 0) give (0, 0, -1), towards the viewer.
// Vertices at one point but with different indices are not merged, so a cube keeps its hard edges.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Clockwise triangles face the viewer in a left-handed world; the cross product's
        // length weights by area.
        Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) v = Vec3::Normalize(v);
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not zero, so the box does not stretch to the origin when the mesh
    // lies elsewhere.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const auto& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    ++version_;
}

// Refills when the data changed, the context was replaced or there is no vertex array yet. If
// Update finds no context, the vertex array stays missing and the next call tries again.
detail::MeshGpu& Mesh::Gpu() const {
    if (!gpu_) gpu_ = std::make_unique<detail::MeshGpu>();
    if (gpu_->version != version_ || gpu_->generation != GlContext::generation() || !gpu_->vao)
        gpu_->Update(*this);
    return *gpu_;
}

std::shared_ptr<Mesh> Mesh::CreateCube(float size) {
    auto mesh = std::make_shared<Mesh>("Cube");
    float h = size * 0.5f;
    // Each face: its normal and two in-plane axes chosen so the winding is clockwise seen
    // from outside.
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uvs;
    std::vector<int> tris;
    for (const Face& f : faces) {
        int base = static_cast<int>(verts.size());
        const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const Vector2& c : corners) {
            // Maps a corner's 0..1 to -1..1 along u and v. For size 1, corner (0, 0) of the first
            // face is (-1, -1, -1) * 0.5 = (-0.5, -0.5, -0.5). Faces do not share vertices, as a
            // shared one could not hold three normals.
            verts.push_back((f.n + f.u * (c.x * 2 - 1) + f.v * (c.y * 2 - 1)) * h);
            norms.push_back(f.n);
            uvs.push_back(c);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) tris.push_back(base + i);
    }
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(norms));
    mesh->SetUV(std::move(uvs));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    auto mesh = std::make_shared<Mesh>("Quad");
    float w = width * 0.5f, h = height * 0.5f;
    mesh->SetVertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>("Sphere");
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uvs;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float phi = v * std::numbers::pi_v<float>;  // from the bottom pole up
        // One more column than segments: the last lies on the first but has u = 1 instead of 0, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float theta = u * 2 * std::numbers::pi_v<float>;
            // A unit vector, so it serves as the normal and, times radius, as the position. On the
            // equator u = 0 faces -z and u = 0.25 faces +x.
            Vector3 n(std::sin(phi) * std::sin(theta), -std::cos(phi),
                      -std::sin(phi) * std::cos(theta));
            verts.push_back(n * radius);
            norms.push_back(n);
            uvs.push_back({u, v});
        }
    }
    std::vector<int> tris;
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Clockwise from the lower left, seen from outside. With 24 segments a row is 25 long,
            // so r = 1, s = 2 gives 27, 52, 53, 28. Next to a pole one of the two triangles has
            // practically no area, as that whole row meets in one point.
            int a = r * row + s, b = a + row, c = b + 1, d = a + 1;
            for (int i : {a, b, c, a, c, d}) tris.push_back(i);
        }
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(norms));
    mesh->SetUV(std::move(uvs));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

}  // namespace engine
