#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Material;
class Texture2D;

// One picture of a sheet. Bounds are in local units (pixels times the sheet's unitsPerPixel)
// around the centre of the untrimmed picture, so a trimmed sprite sits where the whole picture
// would have been.
struct SpriteDefinition {
    std::string name;
    int id = -1;
    RectInt pixelRect;  // the trimmed rectangle in the texture, origin bottom-left
    int trimLeft = 0, trimRight = 0, trimTop = 0, trimBottom = 0;
    Vector2 uvMin{0, 0};     // (uL, vB)
    Vector2 uvMax{0, 0};     // (uR, vT)
    Bounds bounds;           // the trimmed picture
    Bounds untrimmedBounds;  // the whole picture, centred on the origin
};

enum class SpriteClipWrap { Once, Loop, PingPong };

// An animation of a sheet's sprites at a frame rate.
struct SpriteClip {
    std::string name;
    int id = -1;
    float fps = 30.0f;
    std::vector<int> frames;  // sprite ids
    SpriteClipWrap wrap = SpriteClipWrap::Once;
    float length() const { return fps > 0.0f ? static_cast<float>(frames.size()) / fps : 0.0f; }
};

// A texture with named sprites and clips, read from "<name>.atlas.json" beside "<name>.png":
//   {"texture": "X.png", "width": W, "height": H,
//    "sprites": [{"name", "x", "y", "width", "height", "trimLeft", "trimRight", "trimTop",
//    "trimBottom"}], "clips": [{"name", "fps", "frames": [sprite names], "wrapMode": "once" |
//    "loop" | "pingpong"}]}
// x, y count from the texture's bottom-left corner; "clips" and "wrapMode" are optional. A
// smaller variant that stands in for a sheet says "texelScale" (0.5 for half size): its bounds
// then measure in the full sheet's texels, so its sprites come out the same size.
class SpriteSheet {
  public:
    std::string name;
    float unitsPerPixel = 1.0f;  // set before parsing to size the bounds

    int width() const { return width_; }  // the texture's size in pixels
    int height() const { return height_; }
    Vector2 sheetSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Texels of this texture per texel of the sheet it stands in for (1 for the sheet itself).
    float texelScale() const { return texelScale_; }

    const std::vector<SpriteDefinition>& sprites() const { return sprites_; }
    const std::vector<SpriteClip>& clips() const { return clips_; }
    const SpriteDefinition* GetSprite(int id) const;
    const SpriteDefinition* GetSprite(std::string_view spriteName) const;
    int GetSpriteIdByName(std::string_view spriteName) const;  // -1 when missing
    const SpriteClip* GetClip(std::string_view clipName) const;
    const SpriteClip* GetClip(int id) const;
    int GetClipIdByName(std::string_view clipName) const;  // -1 when missing

    // The union of the trimmed bounds of every frame of a clip.
    Bounds ClipTrimmedBounds(const SpriteClip& clip) const;
    // The union of the trimmed bounds of a sprite and of every sprite that clips link it with
    // (the frames of the clips it is in, and of the clips those frames are in, and so on): the
    // most any animation starting from it can cover.
    Bounds LargestTrimmedBounds(int spriteId) const;

    // The texture and a material that draws it (shader "Unlit/Transparent Colored", tinted by
    // vertex colours). Null for a sheet parsed without its picture.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Parses the JSON; null with the reason in error on failure.
    static std::shared_ptr<SpriteSheet> FromJson(std::string_view text, std::string_view sheetName,
                                                 std::string* error = nullptr,
                                                 float unitsPerPixel = 1.0f);
    // Reads "<path>.atlas.json" and its texture from the same folder (logged on failure).
    // Without a mip chain the texture takes three quarters of the memory: for a sheet drawn
    // at about its own size (the GUI's atlases), never far smaller.
    static std::shared_ptr<SpriteSheet> LoadFile(const std::string& pathWithoutExtension,
                                                 float unitsPerPixel = 1.0f, bool mipChain = true);
    // "Textures/FaceParts/FacePartSheet" under <Application::dataPath>/Resources. Loaded sheets
    // are shared while anything holds them (the first load decides the mip chain).
    static std::shared_ptr<SpriteSheet> Load(std::string_view resourcePath, bool mipChain = true);

  private:
    void Link() const;

    int width_ = 0, height_ = 0;
    float texelScale_ = 1.0f;
    std::vector<SpriteDefinition> sprites_;
    std::vector<SpriteClip> clips_;
    std::map<std::string, int, std::less<>> spriteIds_;
    std::map<std::string, int, std::less<>> clipIds_;
    mutable std::vector<int> group_;  // per sprite: the smallest sprite id it is linked with
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
