#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

// Immediate-mode drawing into the active render target with the material pass set last by
// Material::SetPass, and the matrices it uses.
class GL {
  public:
    enum Mode { LINES = 1, TRIANGLES = 4, TRIANGLE_STRIP = 5, QUADS = 7 };

    // Saves and restores both the model-view and the projection matrix.
    static void PushMatrix();
    static void PopMatrix();
    // Pixel coordinates of the active target (origin bottom-left).
    static void LoadPixelMatrix();
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    // (0, 0) bottom-left to (1, 1) top-right.
    static void LoadOrtho();
    static void LoadIdentity();
    static void LoadProjectionMatrix(const Matrix4x4& m);
    static void MultMatrix(const Matrix4x4& m);
    static Matrix4x4 modelview();
    static void SetModelview(const Matrix4x4& m);
    static Matrix4x4 projection();

    static void Begin(int mode);
    static void TexCoord2(float x, float y);
    static void TexCoord(const Vector3& uv) { TexCoord2(uv.x, uv.y); }
    // Channel 0 is TexCoord; channel 1 is the second UV set.
    static void MultiTexCoord2(int channel, float x, float y);
    static void Color(const engine::Color& c);
    static void Normal(const Vector3& n);
    // Emits a vertex with the current texture coordinates, colour and normal.
    static void Vertex3(float x, float y, float z);
    static void Vertex(const Vector3& v) { Vertex3(v.x, v.y, v.z); }
    static void End();

    // Clears the active target within the viewport.
    static void Clear(bool clearDepth, bool clearColor, const engine::Color& backgroundColor,
                      float depth = 1.0f);
    static void Viewport(const Rect& pixelRect);
    static void Flush();
    // Throws away anything begun and resets the matrix stack (between tests, after errors).
    static void Reset();
};

}  // namespace engine
