/*
 * Uploads a mesh as one interleaved vertex buffer plus an index buffer and draws it. Update makes
 * the GL objects once per context, refills them and notes the mesh's version; Draw uses what the
 * last Update left.
 */
#include "engine/graphics/MeshGpu.h"

#include <vector>

#include "engine/graphics/GlApi.h"
#include "engine/graphics/Mesh.h"

namespace engine::detail {
namespace {
// Fourteen floats, 56 bytes, which is also the stride; uv2 starts at byte 32. Attributes 0 to 4
// follow this order, and the shaders' inputs must agree with it.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float uv2[2];
    float color[4];
};
}  // namespace

void MeshGpu::Update(const Mesh& mesh) {
    if (!GlContext::alive()) return;
    // Names from an earlier context mean nothing in a new one, so all three objects are made
    // again.
    if (!vao || generation != GlContext::generation()) {
        vao = GlVertexArray(GenVertexArray());
        vertices = GlBuffer(GenBuffer());
        indices = GlBuffer(GenBuffer());
        generation = GlContext::generation();
        glBindVertexArray(vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
        auto attrib = [](GLuint index, GLint size, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attrib(0, 3, offsetof(Vertex, position));
        attrib(1, 3, offsetof(Vertex, normal));
        attrib(2, 2, offsetof(Vertex, uv));
        attrib(3, 2, offsetof(Vertex, uv2));
        attrib(4, 4, offsetof(Vertex, color));
    } else {
        glBindVertexArray(vao.id());
        // The vertex array remembers the index buffer and the attribute layout but not this
        // binding, which glBufferData needs.
        glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
    }
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.uv();
    const auto& t2 = mesh.uv2();
    const auto& c = mesh.colors();
    std::vector<Vertex> data(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        Vertex& v = data[i];
        // A missing channel reads as zero and a missing colour as white, so multiplying by it
        // changes nothing.
        v = Vertex{{p[i].x, p[i].y, p[i].z}, {0, 0, 0}, {0, 0}, {0, 0}, {1, 1, 1, 1}};
        if (i < n.size()) v.normal[0] = n[i].x, v.normal[1] = n[i].y, v.normal[2] = n[i].z;
        if (i < t.size()) v.uv[0] = t[i].x, v.uv[1] = t[i].y;
        if (i < t2.size()) v.uv2[0] = t2[i].x, v.uv2[1] = t2[i].y;
        if (i < c.size())
            v.color[0] = c[i].r, v.color[1] = c[i].g, v.color[2] = c[i].b, v.color[3] = c[i].a;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)),
                 data.data(), GL_DYNAMIC_DRAW);
    const auto& tri = mesh.triangles();
    std::vector<GLuint> idx(tri.begin(), tri.end());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)),
                 idx.data(), GL_DYNAMIC_DRAW);
    indexCount = static_cast<GLsizei>(idx.size());
    version = mesh.version();
    // Unbound so that a later index-buffer bind does not alter this mesh's vertex array.
    glBindVertexArray(0);
}

void MeshGpu::Draw() const {
    if (!vao.valid() || indexCount == 0) return;
    glBindVertexArray(vao.id());
    // With an index buffer bound, nullptr means byte offset 0 into it.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace engine::detail
