#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
class UIFont;
class UIScreenOverlay;
}  // namespace engine

namespace vumo::orvix {

// Marked-up text in a box: "#RRGGBBAA" switches the colour, "#!" goes back to the colour the
// text began with, "##" writes a "#", "#n" / "#x" / "#i" pick the normal, bold or italic font
// (a missing one falls back to the normal font), a line break starts a new line. Lines are
// centred in the box. A "#" that starts none of these stops the text there with the log line
// "Invalid # escape sequence"; a colour mark that is not hexadecimal with "Invalid color
// sequence".
class FancyLabel {
  public:
    struct Piece {
        std::string text;
        engine::Color color;
        int style = 0;  // 0 normal, 1 bold, 2 italic
    };
    using Line = std::vector<Piece>;

    // The pieces of a text, line by line, starting in `color`.
    static std::vector<Line> Parse(const std::string& text, const engine::Color& color);

    // Draws the text centred in `box` (pixels from the lower-left) on the overlay, each piece a
    // label of its own under `parent`; `bottomSpacing` pixels at the box's foot stay free. A
    // line wider than the box breaks at its spaces. Answers the rectangle the text covers.
    static engine::Rect Draw(engine::UIScreenOverlay* overlay, engine::Transform* parent,
                             const std::string& text, const engine::Rect& box,
                             std::shared_ptr<engine::UIFont> normal,
                             std::shared_ptr<engine::UIFont> bold,
                             std::shared_ptr<engine::UIFont> italic, int fontSize,
                             const engine::Color& color, float bottomSpacing, int depth);
};

}  // namespace vumo::orvix
