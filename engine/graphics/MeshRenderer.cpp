/*
 * Draws the MeshFilter's shared mesh with the current shader and reports its box in world space.
 * DrawGeometry expects a successful Material::SetPass before it and adds the matrices and light
 * itself; without a mesh or a current shader it draws nothing.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshGpu.h"
#include "engine/graphics/Shader.h"

namespace engine {

bool MeshRenderer::HasGeometry() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh() && !filter->sharedMesh()->triangles().empty();
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    Bounds world(transform()->position(), Vector3(0));
    if (!filter || !filter->sharedMesh()) return world;
    const Bounds& local = filter->sharedMesh()->bounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick min or max per axis: i = 5 is max x, min y, max z. All eight corners
        // are needed, since a rotation can make any of them outermost.
        Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        Vector3 p = Matrix::MultiplyPoint3x4(m, corner);
        if (first) {
            // The first corner replaces the starting box, which would otherwise pull the object's
            // position into the result.
            world = Bounds(p, Vector3(0));
            first = false;
        } else {
            world.Encapsulate(p);
        }
    }
    return world;
}

void MeshRenderer::DrawGeometry(const DrawContext& context, Material&) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    Shader* shader = Shader::current();
    if (!shader) return;
    Matrix4x4 model = transform()->localToWorldMatrix();
    shader->SetMatrices(model, context.view, context.projection);
    shader->SetLight(context.lightDirection, context.lightColor, context.ambient);
    // A mirroring transform turns clockwise triangles around.
    bool mirrored = glm::determinant(Matrix4x4(model)) < 0;
    if (mirrored) glFrontFace(GL_CCW);
    filter->sharedMesh()->Gpu().Draw();
    // The front-face order outlives this draw, so clockwise is put back for the next one.
    if (mirrored) glFrontFace(GL_CW);
}

}  // namespace engine
