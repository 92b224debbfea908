/*
 * Draws one atlas picture as a single quad in a unit square, leaving the pixel size to the
 * object's scale. GetAtlasSprite looks the picture up by name on each call, so drawing, material
 * and pixel-perfect sizing follow whatever the atlas resolves to at that moment. ContentBuilt
 * records the atlas, version and name used, and ContentChanged compares against them to decide
 * whether the base class must fill again.
 */
#include "engine/gui/UISprite.h"

#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/sprites/SpriteSheet.h"

namespace engine {

const SpriteDefinition* UISprite::GetAtlasSprite() const {
    return atlas_ ? atlas_->GetSprite(spriteName_) : nullptr;
}

void UISprite::MakePixelPerfect() {
    const SpriteDefinition* s = GetAtlasSprite();
    if (!s) return;
    Vector3 size = s->untrimmedBounds.size();
    Vector3 scale = transform()->localScale();
    transform()->SetLocalScale({size.x, size.y, scale.z});
}

Bounds UISprite::LocalBounds() const {
    Vector2 o = PivotOffset(1, 1);
    return Bounds({o.x, o.y, 0}, {1, 1, 0});
}

bool UISprite::ContentChanged() const {
    // The version catches an atlas whose contents changed while the pointer stayed the same.
    return atlas_.get() != built_.atlas || (atlas_ && atlas_->version() != built_.version) ||
           spriteName_ != built_.spriteName;
}

void UISprite::ContentBuilt() {
    built_.atlas = atlas_.get();
    built_.version = atlas_ ? atlas_->version() : 0;
    built_.spriteName = spriteName_;
}

std::shared_ptr<Material> UISprite::DrawMaterial() const {
    // A missing picture gives no material, which makes the base class skip Fill and empty the
    // mesh.
    return GetAtlasSprite() && atlas_ ? atlas_->spriteMaterial() : nullptr;
}

void UISprite::Fill(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs) {
    const SpriteDefinition* s = GetAtlasSprite();
    if (!s) return;
    // The trimmed picture's place within the unit square of the whole picture.
    Vector3 full = s->untrimmedBounds.size();
    Vector3 mn = s->bounds.min(), mx = s->bounds.max();
    float sx = full.x > 0 ? 1.0f / full.x : 0.0f, sy = full.y > 0 ? 1.0f / full.y : 0.0f;
    Vector2 o = PivotOffset(1, 1);
    // With a centre pivot and a full width of 100, trimmed bounds from -50 to 10 become -0.5 to
    // 0.1, so the trimmed margin stays empty.
    float x0 = mn.x * sx + o.x, x1 = mx.x * sx + o.x, y0 = mn.y * sy + o.y, y1 = mx.y * sy + o.y;
    vertices.insert(vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    // Half a texel in from the cell's edge, so filtering never reaches the neighbouring picture.
    const SpriteSheet* sheet = atlas_ ? atlas_->sheet() : nullptr;
    float hu = sheet ? 0.5f / static_cast<float>(sheet->width()) : 0.0f;
    float hv = sheet ? 0.5f / static_cast<float>(sheet->height()) : 0.0f;
    float u0 = s->uvMin.x + hu, u1 = s->uvMax.x - hu, v0 = s->uvMin.y + hv, v1 = s->uvMax.y - hv;
    uvs.insert(uvs.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
}

}  // namespace engine
