#pragma once

#include "engine/graphics/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
  public:
    Bounds bounds() const override;
    void DrawGeometry(const DrawContext& context, Material& material) override;
    bool HasGeometry() const override;
};

}  // namespace engine
