#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIWidget.h"

namespace engine {

// A picture of a GUI atlas. Its size is the object's scale (the picture fills the unit square
// around the pivot), as MakePixelPerfect sets it from the picture's pixels. A sprite whose
// atlas has no picture of its name (an atlas swapped for the empty one) draws nothing.
class UISprite : public UIWidget {
  public:
    const std::shared_ptr<UIAtlas>& atlas() const { return atlas_; }
    void SetAtlas(std::shared_ptr<UIAtlas> atlas) { atlas_ = std::move(atlas); }
    const std::string& spriteName() const { return spriteName_; }
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
    // The picture this sprite draws now, through the atlas's replacement; null when none.
    const SpriteDefinition* GetAtlasSprite() const;
    // Scale = the picture's untrimmed size in pixels (z stays).
    void MakePixelPerfect();

    Bounds LocalBounds() const override;

  protected:
    void Fill(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs) override;
    std::shared_ptr<Material> DrawMaterial() const override;
    // The picture depends on the atlas, what it resolves to (its version) and the name.
    bool ContentChanged() const override;
    void ContentBuilt() override;

  private:
    std::shared_ptr<UIAtlas> atlas_;
    std::string spriteName_;
    struct Built {
        const UIAtlas* atlas = nullptr;
        unsigned version = 0;
        std::string spriteName;
    } built_;
};

}  // namespace engine
