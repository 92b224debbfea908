/*
 * Glyphs are rendered with FreeType on demand and packed into one square texture. GetGlyph() looks
 * in the map first; on a miss it sets the face's size, renders the character, copies it to the
 * next free spot and stores its metrics. That only marks the texture dirty, so Apply() has to run
 * after the glyphs are requested and before they are drawn. The face has one current size at a
 * time, which SetSize() switches for glyph and metric calls alike.
 */
#include "engine/gui/UIFont.h"

#include <ft2build.h>

#include <filesystem>
#include FT_FREETYPE_H

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/GuiShaders.h"

namespace engine {
namespace {

constexpr int kTextureSize = 1024;

FT_Library Library() {
    // The library starts on first use and stays for the whole run. A failed start is kept as well,
    // so it is not tried again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::Error("FreeType could not start");
        return l;
    }();
    return lib;
}

}  // namespace

struct UIFont::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares it.
UIFont::~UIFont() = default;

std::shared_ptr<UIFont> UIFont::Load(const std::string& path) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    auto font = std::shared_ptr<UIFont>(new UIFont());
    font->face_ = std::make_unique<Face>();
    if (FT_New_Face(lib, path.c_str(), 0, &font->face_->face) != 0) {
        // Keeps ~Face() from closing a face that was never opened.
        font->face_->face = nullptr;
        Log::Error("Couldn't load the font " + path);
        return nullptr;
    }
    font->texture_ = Texture2D::Create(kTextureSize, kTextureSize, TextureFormat::RGBA32, false);
    font->texture_->name = path.substr(path.find_last_of('/') + 1);
    // Empty texels are white with zero alpha, like the glyphs' own colour, so filtering at a
    // glyph's edge blends in no dark fringe.
    font->texture_->Fill(Color32(255, 255, 255, 0));
    font->texture_->SetWrapMode(TextureWrapMode::Clamp);
    font->material_ = Material::New(GuiShaders::Clipped());
    font->material_->name = font->texture_->name;
    font->material_->SetMainTexture(font->texture_);
    return font;
}

std::shared_ptr<UIFont> UIFont::Default() {
    // The weak pointer shares the font while someone holds it; after the last owner lets go, the
    // next call loads it again.
    static std::weak_ptr<UIFont> cached;
    if (auto f = cached.lock()) return f;
    std::string baked = Application::dataPath + "/Resources/Fonts/DejaVuSans.ttf";
    std::string path =
        std::filesystem::exists(baked) ? baked : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    auto f = Load(path);
    cached = f;
    return f;
}

bool UIFont::SetSize(int pixelSize) {
    if (!face_ || !face_->face) return false;
    if (pixelSize == currentSize_) return true;
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

float UIFont::LineHeight(int pixelSize) {
    if (!SetSize(pixelSize)) return static_cast<float>(pixelSize);
    // FreeType gives these metrics in 1/64 pixel: 1216 means 19 pixels.
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

float UIFont::Ascender(int pixelSize) {
    if (!SetSize(pixelSize)) return static_cast<float>(pixelSize);
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

float UIFont::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!SetSize(pixelSize) || !FT_HAS_KERNING(face_->face)) return 0.0f;
    FT_Vector k{};
    FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left),
                   FT_Get_Char_Index(face_->face, right), FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.0f;
}

const UIFont::Glyph* UIFont::GetGlyph(char32_t codePoint, int pixelSize) {
    auto key = std::make_pair(codePoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!SetSize(pixelSize)) return nullptr;
    FT_Face f = face_->face;
    if (FT_Load_Char(f, codePoint, FT_LOAD_RENDER) != 0) return nullptr;
    FT_Bitmap& bm = f->glyph->bitmap;
    Glyph g;
    g.width = static_cast<float>(bm.width);
    g.height = static_cast<float>(bm.rows);
    g.bearingX = static_cast<float>(f->glyph->bitmap_left);
    g.bearingY = static_cast<float>(f->glyph->bitmap_top);
    g.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A blank such as the space has an advance but no pixels; it takes no room and works even when
    // the texture is full.
    if (w > 0 && h > 0) {
        // Glyphs fill rows from left to right with a gap of one pixel. With the pen at x 1000 a
        // glyph 30 wide would need 1031, so it starts a new row at x 1; if the old row began at y
        // 1 and was 40 high, the new one begins at 42.
        if (penX_ + w + 1 > kTextureSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 > kTextureSize) {
            // The warning appears once per font. The room is checked for each glyph, so a lower
            // one may still fit later.
            if (!full_)
                Log::Warning("The glyph texture of " + texture_->name +
                             " is full; some text is missing");
            full_ = true;
            return nullptr;
        }
        // FreeType rows run top-down, texture rows bottom-up.
        std::vector<Color32> px(static_cast<size_t>(w) * h);
        // With h = 10, bitmap row 0 lands in texture row 9. Source rows are pitch bytes apart,
        // which can be more than w.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(h - 1 - y) * w + x] =
                    Color32(255, 255, 255, bm.buffer[y * bm.pitch + x]);
        texture_->SetPixels32(penX_, penY_, w, h, px);
        g.uvMin = {static_cast<float>(penX_) / kTextureSize,
                   static_cast<float>(penY_) / kTextureSize};
        g.uvMax = {static_cast<float>(penX_ + w) / kTextureSize,
                   static_cast<float>(penY_ + h) / kTextureSize};
        penX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
        dirty_ = true;
    }
    // A std::map doesn't move its entries when it grows, so pointers handed out earlier stay valid
    // while the font lives.
    return &(glyphs_[key] = g);
}

void UIFont::Apply() {
    if (!dirty_) return;
    dirty_ = false;
    texture_->Apply(false);
}

}  // namespace engine
