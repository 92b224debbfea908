#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/sprites/SpriteSheet.h"

namespace engine {

class MeshFilter;
class MeshRenderer;

// Shows one sprite of a sheet on its object: writes a quad of the sprite's trimmed bounds into
// the object's MeshFilter (made if missing, with a MeshRenderer using the sheet's material).
// A component that draws its own mesh from the sprite's facts (a face part fitted to a head)
// turns buildMesh off and reads the sprite, its cell and its bounds from here.
class Sprite : public Behaviour {
  public:
    // buildMesh is given at construction because the quad is made when the sprite wakes.
    explicit Sprite(bool buildMesh = true) : buildMesh(buildMesh) {}
    bool buildMesh;

    const std::shared_ptr<SpriteSheet>& sheet() const { return sheet_; }
    // Keeps the sprite of the same name if the new sheet has one, else its first sprite.
    void SetSheet(std::shared_ptr<SpriteSheet> sheet);
    void SetSheet(std::shared_ptr<SpriteSheet> sheet, int spriteId);

    int spriteId() const { return spriteId_; }
    // False (logged) when the sheet has no such sprite; the sprite then stays as it was.
    bool SetSprite(std::string_view spriteName);
    bool SetSprite(int spriteId);
    const SpriteDefinition* CurrentSprite() const;

    Color color() const { return color_; }
    void SetColor(const Color& c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip);
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip);
    // Scale of the quad on top of the transform's.
    Vector3 scale() const { return scale_; }
    void SetScale(const Vector3& s);

    // The current sprite's bounds in this object's space (the quad's own scale applied).
    Bounds GetBounds() const;
    Bounds GetUntrimmedBounds() const;
    // The largest trimmed bounds the sprite can reach through the sheet's clips.
    Bounds GetLargestTrimmedBounds() const;

    // Rewrites the quad now (also done before drawing whenever something changed).
    void Build();

    void Awake() override;
    void LateUpdate() override;

  protected:
    void MarkDirty() { dirty_ = true; }

  private:
    Bounds Scaled(const Bounds& b) const;

    std::shared_ptr<SpriteSheet> sheet_;
    int spriteId_ = 0;
    Color color_ = Color::white();
    bool flipX_ = false, flipY_ = false;
    Vector3 scale_{1, 1, 1};
    bool dirty_ = true;
};

}  // namespace engine
