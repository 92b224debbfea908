#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// Immediate drawing outside the cameras' renders: blits, textured rectangles and meshes drawn
// at once with the pass set last.
class Graphics {
  public:
    // Draws the whole source over the whole target (scaling to its size) with the material,
    // whose "_MainTex" becomes the source, or a plain copy without one. Leaves the target
    // active; null targets the screen.
    static void Blit(Texture* source, RenderTexture* target, Material* material = nullptr);
    // Draws a texture into a rectangle of the current GL matrices' space (a pixel matrix, say).
    // sourceRect is in texture coordinates (0..1), origin bottom-left.
    static void DrawTexture(const Rect& screenRect, Texture* texture, Material* material = nullptr);
    static void DrawTexture(const Rect& screenRect, Texture* texture, const Rect& sourceRect,
                            Material* material = nullptr);
    // Draws a mesh now with the pass set last, the given object-to-world matrix and the GL
    // matrices as view and projection.
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& objectToWorld);
};

}  // namespace engine
