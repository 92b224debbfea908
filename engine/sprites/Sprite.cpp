/*
 * Keeps a sprite's look (sheet, sprite id, colour, flips, scale) and turns it into a four-corner
 * mesh. Setters only raise dirty_ when something changes, and LateUpdate rebuilds once however
 * many setters ran in the frame. The bounds getters apply the same scale and flips as the quad,
 * and they work with buildMesh off too.
 */
#include "engine/sprites/Sprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"

namespace engine {

void Sprite::SetSheet(std::shared_ptr<SpriteSheet> sheet) {
    int id = 0;
    // The name must be read before the other overload replaces sheet_, because the definition
    // belongs to the old sheet. A missing name comes back as -1, which max turns into sprite 0.
    if (sheet && sheet_)
        if (const SpriteDefinition* now = CurrentSprite())
            id = std::max(0, sheet->GetSpriteIdByName(now->name));
    SetSheet(std::move(sheet), id);
}

void Sprite::SetSheet(std::shared_ptr<SpriteSheet> sheet, int spriteId) {
    sheet_ = std::move(sheet);
    spriteId_ = spriteId;
    dirty_ = true;
    // Before Awake there may be no renderer yet; Awake then assigns the material itself.
    if (buildMesh && sheet_ && sheet_->material())
        if (auto* r = GetComponent<MeshRenderer>()) r->SetSharedMaterial(sheet_->material());
}

bool Sprite::SetSprite(std::string_view spriteName) {
    int id = sheet_ ? sheet_->GetSpriteIdByName(spriteName) : -1;
    if (id < 0) {
        Log::Warning(Format("Sprite on {}: no sprite \"{}\" in {}", gameObject()->name(),
                            spriteName, sheet_ ? sheet_->name : std::string("(no sheet)")));
        return false;
    }
    return SetSprite(id);
}

bool Sprite::SetSprite(int id) {
    if (!sheet_ || !sheet_->GetSprite(id)) {
        Log::Warning(Format("Sprite on {}: no sprite {} in its sheet", gameObject()->name(), id));
        return false;
    }
    if (id != spriteId_) dirty_ = true;
    spriteId_ = id;
    return true;
}

const SpriteDefinition* Sprite::CurrentSprite() const {
    return sheet_ ? sheet_->GetSprite(spriteId_) : nullptr;
}

void Sprite::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    dirty_ = true;
}
void Sprite::SetAlpha(float a) {
    Color c = color_;
    c.a = a;
    SetColor(c);
}
void Sprite::SetFlipX(bool flip) {
    if (flip != flipX_) dirty_ = true;
    flipX_ = flip;
}
void Sprite::SetFlipY(bool flip) {
    if (flip != flipY_) dirty_ = true;
    flipY_ = flip;
}
void Sprite::SetScale(const Vector3& s) {
    if (s != scale_) dirty_ = true;
    scale_ = s;
}

// Flips mirror about the object's origin, so an off-centre box changes sides: centre x 2 and size
// 4 at scale 1.5, flipped, give centre -3 and size 6. The absolute values keep the size positive
// under a negative scale.
Bounds Sprite::Scaled(const Bounds& b) const {
    Vector3 c = b.center * scale_;
    if (flipX_) c.x = -c.x;
    if (flipY_) c.y = -c.y;
    Vector3 size = b.size() * scale_;
    return Bounds(c, {std::abs(size.x), std::abs(size.y), std::abs(size.z)});
}

Bounds Sprite::GetBounds() const {
    const SpriteDefinition* s = CurrentSprite();
    return s ? Scaled(s->bounds) : Bounds();
}
Bounds Sprite::GetUntrimmedBounds() const {
    const SpriteDefinition* s = CurrentSprite();
    return s ? Scaled(s->untrimmedBounds) : Bounds();
}
Bounds Sprite::GetLargestTrimmedBounds() const {
    return sheet_ && CurrentSprite() ? Scaled(sheet_->LargestTrimmedBounds(spriteId_)) : Bounds();
}

void Sprite::Awake() {
    if (!buildMesh) return;
    if (!GetComponent<MeshFilter>()) gameObject()->AddComponent<MeshFilter>();
    auto* r = GetComponent<MeshRenderer>();
    if (!r) r = gameObject()->AddComponent<MeshRenderer>();
    if (sheet_ && sheet_->material()) r->SetSharedMaterial(sheet_->material());
    Build();
}

void Sprite::LateUpdate() {
    if (dirty_) Build();
}

void Sprite::Build() {
    // Cleared ahead of the early returns, so a sprite without a mesh doesn't retry every frame.
    dirty_ = false;
    if (!buildMesh) return;
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    Mesh* mesh = filter->mesh();
    const SpriteDefinition* s = CurrentSprite();
    if (!s) {
        mesh->Clear();
        return;
    }
    Bounds b = GetBounds();
    Vector3 mn = b.min(), mx = b.max();
    float u0 = s->uvMin.x, u1 = s->uvMax.x, v0 = s->uvMin.y, v1 = s->uvMax.y;
    // Mirrors the picture through its texture coordinates. The corners still run from min to max,
    // so the triangles keep their winding.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    // Corners go bottom-left, top-left, top-right, bottom-right; the texture coordinates and
    // triangle indices below rely on this order.
    mesh->SetVertices({{mn.x, mn.y, 0}, {mn.x, mx.y, 0}, {mx.x, mx.y, 0}, {mx.x, mn.y, 0}});
    mesh->SetUV({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    mesh->SetColors({color_, color_, color_, color_});
    mesh->SetNormals({Vec3::back, Vec3::back, Vec3::back, Vec3::back});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
}

}  // namespace engine
