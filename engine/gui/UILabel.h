#pragma once

#include <memory>
#include <string>

#include "engine/gui/UIFont.h"
#include "engine/gui/UIWidget.h"

namespace engine {

enum class UITextAlignment { Left, Center, Right };

// A line or lines of text ("\n" breaks) in pixels of the object's space, drawn with a FreeType
// font (the game's DejaVu Sans unless set). The pivot places the whole block.
class UILabel : public UIWidget {
  public:
    UILabel();

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::shared_ptr<UIFont> font;
    int fontSize = 48;
    float lineSpacing = 0.0f;  // extra pixels between lines
    UITextAlignment alignment = UITextAlignment::Center;

    // The size of the text block in pixels.
    Vector2 PrintedSize();
    Bounds LocalBounds() const override;

  protected:
    void Fill(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs) override;
    std::shared_ptr<Material> DrawMaterial() const override;
    // A glyph keeps its place in the font's texture once drawn, so the text and its settings
    // decide the geometry.
    bool ContentChanged() const override;
    void ContentBuilt() override;

  private:
    void Layout(std::vector<Vector3>* vertices, std::vector<Vector2>* uvs, Vector2* size) const;
    std::string text_;
    struct Built {
        std::string text;
        const UIFont* font = nullptr;
        int fontSize = 0;
        float lineSpacing = 0.0f;
        UITextAlignment alignment = UITextAlignment::Center;
        bool operator==(const Built&) const = default;
    } built_;
    Built Current() const { return {text_, font.get(), fontSize, lineSpacing, alignment}; }
};

}  // namespace engine
