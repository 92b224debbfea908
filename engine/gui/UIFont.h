#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Material;
class Texture2D;

// A TrueType font rendered with FreeType into a glyph texture at the pixel sizes asked for.
class UIFont {
  public:
    struct Glyph {
        Vector2 uvMin{0, 0}, uvMax{0, 0};
        float width = 0, height = 0;       // pixels
        float bearingX = 0, bearingY = 0;  // from the pen to the glyph's left and top
        float advance = 0;
    };

    ~UIFont();
    // Null, logged, when the file can't be read as a font.
    static std::shared_ptr<UIFont> Load(const std::string& path);
    // The game's font: Resources/Fonts/DejaVuSans.ttf, else the system's DejaVu Sans.
    static std::shared_ptr<UIFont> Default();

    // The glyph of a code point at a size, rendered on first use; null when it can't be made.
    const Glyph* GetGlyph(char32_t codePoint, int pixelSize);
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const std::shared_ptr<Material>& material() const { return material_; }
    // Sends glyphs rendered since the last call to the GPU.
    void Apply();

  private:
    UIFont() = default;
    bool SetSize(int pixelSize);

    struct Face;
    std::unique_ptr<Face> face_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Material> material_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int currentSize_ = 0;
    bool dirty_ = false;
    bool full_ = false;
};

}  // namespace engine
