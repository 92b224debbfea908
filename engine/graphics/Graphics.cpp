/*
 * Draws quads and meshes at once with immediate GL state. Blit and DrawTexture lend a texture to
 * the material's "_MainTex", set pass 0, emit one quad and put the former texture back.
 * DrawMeshNow changes no material: it needs a shader already made current by a material pass.
 */
#include "engine/graphics/Graphics.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshGpu.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

namespace engine {
namespace {

// A non-owning handle, so a material can point at a texture the caller owns for one draw.
std::shared_ptr<Texture> Borrow(Texture* t) {
    // Aliasing an empty shared_ptr gives a pointer with no owner count, so dropping it deletes
    // nothing. The texture must outlive every use of the handle.
    return std::shared_ptr<Texture>(std::shared_ptr<Texture>(), t);
}

Material& CopyMaterial() {
    // Built on first use, which both callers reach only after their IsReady check.
    static Material m("Hidden/Blit");
    return m;
}

void DrawQuad(const Rect& r, const Rect& uv) {
    // The corners run bottom-left, top-left, top-right, bottom-right. With y up that is clockwise,
    // the winding the device sets as front-facing.
    GL::Begin(GL::QUADS);
    GL::Color(Color(1, 1, 1, 1));
    GL::TexCoord2(uv.xMin(), uv.yMin());
    GL::Vertex3(r.xMin(), r.yMin(), 0);
    GL::TexCoord2(uv.xMin(), uv.yMax());
    GL::Vertex3(r.xMin(), r.yMax(), 0);
    GL::TexCoord2(uv.xMax(), uv.yMax());
    GL::Vertex3(r.xMax(), r.yMax(), 0);
    GL::TexCoord2(uv.xMax(), uv.yMin());
    GL::Vertex3(r.xMax(), r.yMin(), 0);
    GL::End();
}

}  // namespace

void Graphics::Blit(Texture* source, RenderTexture* target, Material* material) {
    if (!GraphicsDevice::IsReady()) {
        Log::Error("Graphics.Blit: no graphics device");
        return;
    }
    // GL leaves sampling a texture while rendering into it undefined. Two nulls pass this test,
    // since a null target means the screen.
    if (source && source == target) {
        Log::Error("Graphics.Blit: source and target are the same texture");
        return;
    }
    RenderTexture::SetActive(target);
    Material* m = material ? material : &CopyMaterial();
    auto previous = m->GetTexture("_MainTex");
    m->SetTexture("_MainTex", Borrow(source));
    GL::PushMatrix();
    GL::LoadOrtho();
    // LoadOrtho maps 0..1 to the whole target, so the unit quad covers it at any size. If the pass
    // fails, nothing is drawn but the matrices and texture are still restored.
    if (m->SetPass(0)) DrawQuad(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
    GL::PopMatrix();
    m->SetTexture("_MainTex", previous);
}

void Graphics::DrawTexture(const Rect& screenRect, Texture* texture, Material* material) {
    DrawTexture(screenRect, texture, Rect(0, 0, 1, 1), material);
}

void Graphics::DrawTexture(const Rect& screenRect, Texture* texture, const Rect& sourceRect,
                           Material* material) {
    if (!GraphicsDevice::IsReady()) {
        Log::Error("Graphics.DrawTexture: no graphics device");
        return;
    }
    Material* m = material ? material : &CopyMaterial();
    auto previous = m->GetTexture("_MainTex");
    m->SetTexture("_MainTex", Borrow(texture));
    if (m->SetPass(0)) DrawQuad(screenRect, sourceRect);
    // Without this the material would keep a pointer it does not own after the call returns.
    m->SetTexture("_MainTex", previous);
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& objectToWorld) {
    Shader* shader = Shader::current();
    if (!shader || !GraphicsDevice::BindActiveTarget()) {
        Log::Error("Graphics.DrawMeshNow: no material pass is set");
        return;
    }
    shader->SetMatrices(objectToWorld, GL::modelview(), GL::projection());
    mesh.Gpu().Draw();
}

}  // namespace engine
