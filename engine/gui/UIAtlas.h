#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material;
class SpriteSheet;
class Texture2D;
struct SpriteDefinition;

// A GUI atlas: a sprite sheet with the material GUI widgets draw it with, or a reference atlas
// that stands for whatever atlas it is pointed at (its replacement). Widgets keep the reference;
// pointing it at another atlas makes every one of them draw from that one in the next frame.
class UIAtlas {
  public:
    UIAtlas() = default;
    explicit UIAtlas(std::shared_ptr<SpriteSheet> sheet);

    // A reference atlas with no replacement yet.
    static std::shared_ptr<UIAtlas> CreateReference(std::string name);
    // "Textures/GUI/GUI_Panel": the sheet at that resource path; its name is the file name
    // ("GUI_Panel"). Null, logged, when it can't be loaded.
    static std::shared_ptr<UIAtlas> Load(std::string_view resourcePath);
    // An atlas of one picture, the whole texture, under `spriteName` (a picture made or
    // downloaded at run time). Null for a null texture.
    static std::shared_ptr<UIAtlas> FromTexture(std::shared_ptr<Texture2D> texture,
                                                std::string spriteName = "Image");

    std::string name;

    const std::shared_ptr<UIAtlas>& replacement() const { return replacement_; }
    // Refused (logged) when it would make the atlas stand for itself.
    bool SetReplacement(std::shared_ptr<UIAtlas> atlas);
    // The atlas that actually draws: the end of the replacement chain (this one when it has
    // none). Null when a reference atlas points nowhere.
    const UIAtlas* Resolve() const;

    // The sheet and material of the resolved atlas; null for a reference atlas pointing nowhere
    // or an atlas that was unloaded.
    const SpriteSheet* sheet() const;
    std::shared_ptr<Material> spriteMaterial() const;
    std::shared_ptr<Texture2D> texture() const;
    const SpriteDefinition* GetSprite(std::string_view spriteName) const;
    // "GUI_Panel_Small (2048x1024, 57 sprites)", for log lines.
    std::string Description() const;

    // Drops this atlas's own sheet, texture and material (memory goes once nothing else holds
    // them). Widgets drawing from it draw nothing afterwards.
    void Unload();

    // Changes whenever what this atlas resolves to may have changed.
    unsigned version() const;

  private:
    std::shared_ptr<SpriteSheet> sheet_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<UIAtlas> replacement_;
    unsigned ownVersion_ = 1;
};

}  // namespace engine
