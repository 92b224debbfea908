/*
 * Copies a body part's stamp surface into one of two kept textures and draws it back from there.
 * Create has to run first: until then Save and Restore find no copy and do no more than release
 * the active render target. A copy belongs to a size and not to a part, so each Save replaces the
 * last one of that size, and Restore should name the part saved last.
 */
#include "src/paint/StampSurfaceSnapshots.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"

namespace tiko {

namespace {

// Draws the whole of `source` over the whole of `target` with a plain copy, clearing the target
// first when asked. The active target is released afterwards.
void CopyWholeTexture(engine::Texture* source, engine::RenderTexture* target, bool clearFirst) {
    engine::RenderTexture::SetActive(target);
    engine::GL::PushMatrix();
    // One unit is one texel of the target, so the full-size rectangle below covers it exactly,
    // whatever size `source` has.
    engine::GL::LoadPixelMatrix(0, static_cast<float>(target->width()), 0,
                                static_cast<float>(target->height()));
    if (clearFirst) engine::GL::Clear(false, true, engine::Color(0, 0, 0, 0));
    engine::Material copy("Custom/SimpleShader");
    engine::Graphics::DrawTexture(engine::Rect(0, 0, static_cast<float>(target->width()),
                                               static_cast<float>(target->height())),
                                  source, engine::Rect(0, 0, 1, 1), &copy);
    engine::GL::PopMatrix();
    engine::RenderTexture::SetActive(nullptr);
}

}  // namespace

std::shared_ptr<engine::RenderTexture> StampSurfaceSnapshots::SurfaceOf(
    const std::string& bodyPart) {
    engine::GameObject* part = engine::GameObject::Find(bodyPart);
    if (!part) return nullptr;
    auto* renderer = part->GetComponent<engine::Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return nullptr;
    return renderer->sharedMaterial()->GetTexture<engine::RenderTexture>("_Current");
}

void StampSurfaceSnapshots::Create() {
    if (auto head = SurfaceOf("Head"))
        previousStampTexture = engine::RenderTexture::New(head->width(), head->height(), 0);
    if (auto leg = SurfaceOf("LegL"))
        previousStampTextureSmall = engine::RenderTexture::New(leg->width(), leg->height(), 0);
}

engine::RenderTexture* StampSurfaceSnapshots::SnapshotFor(
    const engine::RenderTexture* surface) const {
    // Width alone decides, so surfaces of one width share a copy. With a head copy 1024 wide, a
    // surface 512 wide gets the small copy; the result is null when that copy was not made.
    return (previousStampTexture && previousStampTexture->width() == surface->width())
               ? previousStampTexture.get()
               : previousStampTextureSmall.get();
}

void StampSurfaceSnapshots::Save(const std::string& bodyPart) {
    auto surface = SurfaceOf(bodyPart);
    engine::RenderTexture* snapshot = surface ? SnapshotFor(surface.get()) : nullptr;
    if (!snapshot) {
        engine::RenderTexture::SetActive(nullptr);
        return;
    }
    CopyWholeTexture(surface.get(), snapshot, true);
}

void StampSurfaceSnapshots::Restore(const std::string& bodyPart) {
    auto surface = SurfaceOf(bodyPart);
    engine::RenderTexture* snapshot = surface ? SnapshotFor(surface.get()) : nullptr;
    if (!snapshot) {
        engine::RenderTexture::SetActive(nullptr);
        return;
    }
    CopyWholeTexture(snapshot, surface.get(), false);
}

void StampSurfaceSnapshots::Clear() {
    // The caller's active target is put back at the end, whereas Save and Restore leave none
    // active.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    for (auto* snapshot : {previousStampTexture.get(), previousStampTextureSmall.get()}) {
        if (!snapshot) continue;
        engine::RenderTexture::SetActive(snapshot);
        engine::GL::Clear(false, true, engine::Color(0, 0, 0, 0));
    }
    engine::RenderTexture::SetActive(previous);
}

void StampSurfaceSnapshots::Release() {
    for (auto* snapshot : {&previousStampTexture, &previousStampTextureSmall}) {
        // Copies already dropped are passed over, so a second call does nothing; after the reset,
        // Save and Restore copy nothing until Create runs again.
        if (!*snapshot) continue;
        (*snapshot)->DiscardContents();
        (*snapshot)->Release();
        snapshot->reset();
    }
}

}  // namespace tiko
