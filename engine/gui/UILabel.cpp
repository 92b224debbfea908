/*
 * Turns UTF-8 text into one textured quad per glyph with an area, and measures the block they
 * form. One routine does both jobs: the size queries call Layout with no vertex list and stop
 * after the line widths, while Fill goes on to place glyphs from those same widths. In a base
 * class rebuild, ContentChanged is asked first, then DrawMaterial and Fill run, and ContentBuilt
 * snapshots the settings, so an untouched label can be skipped on later frames.
 */
#include "engine/gui/UILabel.h"

#include <algorithm>

#include "engine/graphics/Material.h"

namespace engine {
namespace {

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        // The lead byte's high bits give the length. A stray continuation byte or other invalid
        // lead counts as one byte, so the loop moves on.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (len == 1) {
            cp = c < 0x80 ? c : 0xFFFD;
        } else if (i + len <= s.size()) {
            // Keeps the lead byte's payload bits: for C3 A9 that is 3, and the loop below makes (3
            // << 6) | 0x29 = U+00E9.
            cp = c & (0xFF >> (len + 1));
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        // A sequence cut off by the end of the string has kept U+FFFD; this step then passes the
        // end and stops the loop.
        i += len;
    }
    return out;
}

}  // namespace

UILabel::UILabel() : font(UIFont::Default()) {}

void UILabel::Layout(std::vector<Vector3>* vertices, std::vector<Vector2>* uvs,
                     Vector2* size) const {
    if (!font) {
        if (size) *size = {0, 0};
        return;
    }
    std::u32string text = DecodeUtf8(text_);
    // Starting with one empty line makes empty text measure one line high.
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    float lineHeight = font->LineHeight(fontSize) + lineSpacing;
    float ascender = font->Ascender(fontSize);
    std::vector<float> widths;
    float maxWidth = 0;
    for (auto& line : lines) {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (const UIFont::Glyph* g = font->GetGlyph(line[i], fontSize)) w += g->advance;
            if (i + 1 < line.size()) w += font->Kerning(line[i], line[i + 1], fontSize);
        }
        widths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    // Spacing counts only between lines: three lines of 50 with spacing 10 give 60 * 3 - 10 = 170.
    float totalHeight = lineHeight * static_cast<float>(lines.size()) - lineSpacing;
    if (size) *size = {maxWidth, totalHeight};
    if (!vertices) return;

    // Built around the block's centre, then moved by the pivot.
    Vector2 o = PivotOffset(maxWidth, totalHeight);
    float top = totalHeight * 0.5f + o.y;
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = -maxWidth * 0.5f + o.x;
        // In a block 200 wide, a line of 120 moves right by 40 when centred and by 80 when
        // right-aligned.
        if (alignment == UITextAlignment::Center) x += (maxWidth - widths[l]) * 0.5f;
        if (alignment == UITextAlignment::Right) x += maxWidth - widths[l];
        float baseline = top - ascender - lineHeight * static_cast<float>(l);
        const auto& line = lines[l];
        for (size_t i = 0; i < line.size(); ++i) {
            const UIFont::Glyph* g = font->GetGlyph(line[i], fontSize);
            if (!g) continue;
            // A glyph without area, such as a space, adds no quad but still advances x.
            if (g->width > 0 && g->height > 0) {
                float x0 = x + g->bearingX, y1 = baseline + g->bearingY;
                float x1 = x0 + g->width, y0 = y1 - g->height;
                vertices->insert(vertices->end(),
                                 {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
                uvs->insert(uvs->end(), {{g->uvMin.x, g->uvMin.y},
                                         {g->uvMin.x, g->uvMax.y},
                                         {g->uvMax.x, g->uvMax.y},
                                         {g->uvMax.x, g->uvMin.y}});
            }
            x += g->advance;
            if (i + 1 < line.size()) x += font->Kerning(line[i], line[i + 1], fontSize);
        }
    }
    font->Apply();
}

Vector2 UILabel::PrintedSize() {
    Vector2 s;
    Layout(nullptr, nullptr, &s);
    return s;
}

Bounds UILabel::LocalBounds() const {
    Vector2 s;
    Layout(nullptr, nullptr, &s);
    // Layout centres the block on the origin before the pivot moves it, so the offset is also the
    // centre of the bounds.
    Vector2 o = PivotOffset(s.x, s.y);
    return Bounds({o.x, o.y, 0}, {s.x, s.y, 0});
}

void UILabel::Fill(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs) {
    Layout(&vertices, &uvs, nullptr);
}

bool UILabel::ContentChanged() const {
    return !(Current() == built_);
}

void UILabel::ContentBuilt() {
    built_ = Current();
}

std::shared_ptr<Material> UILabel::DrawMaterial() const {
    return font ? font->material() : nullptr;
}

}  // namespace engine
