#pragma once

#include <cstdint>

#include "engine/graphics/GlObject.h"

namespace engine {
class Mesh;
namespace detail {

// Interleaved GPU copy of a mesh: position, normal, uv, uv2, colour.
struct MeshGpu {
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    int indexCount = 0;
    uint64_t version = 0;
    unsigned generation = 0;

    void Update(const Mesh& mesh);
    void Draw() const;
};

}  // namespace detail
}  // namespace engine
