/*
 * Turns marked-up text into rows of separate labels. Parse walks the text once, gathering
 * characters into a piece and closing it when the colour, style or line changes. Draw takes those
 * lines, adds a label per piece, measures it, and then shifts the row so that it sits centred in
 * the box. No list of the labels is kept here, so a second Draw adds new labels instead of
 * updating earlier ones.
 */
#include "src/host/FancyLabel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/UIFont.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScreenOverlay.h"

namespace vumo::orvix {

namespace {

// Extra room after a piece for each space it ends with.
constexpr float kSpaceWidth = 5.0f;

// Gives -1 for a character that is no hexadecimal digit; Parse uses that both to recognise a
// colour mark and to reject a broken one.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<FancyLabel::Line> FancyLabel::Parse(const std::string& text,
                                                const engine::Color& start) {
    // One line exists from the start, so lines.back() is valid at once; an empty text yields one
    // empty line, which still counts in the block's height.
    std::vector<Line> lines(1);
    engine::Color color = start;
    int style = 0;
    std::string current;
    // Stamps the gathered run with the current colour and style, so it has to run before either
    // changes. An empty run adds no piece, as between the marks of "#x#FF0000FF".
    auto flush = [&] {
        if (!current.empty()) lines.back().push_back({current, color, style});
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            flush();
            lines.emplace_back();
            continue;
        }
        if (c != '#') {
            current += c;
            continue;
        }
        // A "#" at the very end reads as '\0' here and ends in the error branch below.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '#') {
            current += '#';
            ++i;
        } else if (next == '!') {
            flush();
            color = start;
            ++i;
        } else if (next == 'n' || next == 'x' || next == 'i') {
            flush();
            style = next == 'n' ? 0 : next == 'x' ? 1 : 2;
            ++i;
        } else if (next != '\0' && Hex(next) >= 0) {
            // The digits sit at i + 1 to i + 8. "#FF000080" at i = 0 has 9 characters, so index 8
            // exists; one digit fewer stops the parse, keeping the pieces so far.
            if (i + 8 >= text.size()) {
                engine::Log::Error("Invalid color sequence");
                flush();
                return lines;
            }
            float parts[4];
            for (int p = 0; p < 4; ++p) {
                int hi = Hex(text[i + 1 + 2 * p]), lo = Hex(text[i + 2 + 2 * p]);
                if (hi < 0 || lo < 0) {
                    engine::Log::Error("Invalid color sequence");
                    flush();
                    return lines;
                }
                parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            flush();
            color = engine::Color(parts[0], parts[1], parts[2], parts[3]);
            // Skips the eight digits; the loop's own step passes the "#".
            i += 8;
        } else {
            engine::Log::Error("Invalid # escape sequence");
            flush();
            return lines;
        }
    }
    flush();
    return lines;
}

void FancyLabel::Draw(engine::UIScreenOverlay* overlay, engine::Transform* parent,
                      const std::string& text, const engine::Rect& box,
                      std::shared_ptr<engine::UIFont> normal, std::shared_ptr<engine::UIFont> bold,
                      std::shared_ptr<engine::UIFont> italic, int fontSize,
                      const engine::Color& color, float bottomSpacing, int depth) {
    if (!overlay) return;
    if (!normal) normal = engine::UIFont::Default();
    // Runs after the default has been tried, so a missing bold or italic font can take that
    // default too.
    if (!bold) bold = normal;
    if (!italic) italic = normal;
    if (!normal) return;
    std::vector<Line> lines = Parse(text, color);
    float lineHeight = normal->LineHeight(fontSize);
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    float usable = std::max(0.0f, box.height - bottomSpacing);
    // Height 100, spacing 20 and two lines of 10 at box.y = 0 give 20 + 40 + 10 = 70; the lines
    // centre on 65 and 55, around 60, the middle of the free part.
    float top = box.y + bottomSpacing + usable * 0.5f + blockHeight * 0.5f;
    for (size_t l = 0; l < lines.size(); ++l) {
        struct Placed {
            engine::UILabel* label;
            float width;
        };
        std::vector<Placed> placed;
        float lineWidth = 0;
        float y = top - lineHeight * (static_cast<float>(l) + 0.5f);
        for (const Piece& piece : lines[l]) {
            std::string shown = piece.text;
            size_t trailing = 0;
            while (!shown.empty() && shown.back() == ' ') {
                shown.pop_back();
                ++trailing;
            }
            engine::UILabel* label = overlay->AddLabel("FancyLabelPiece", shown, {0, y}, fontSize,
                                                       piece.color, depth, parent);
            // Set before measuring, since the width depends on the font the piece is shown in.
            label->font = piece.style == 1 ? bold : piece.style == 2 ? italic : normal;
            label->alignment = engine::UITextAlignment::Left;
            label->pivot = engine::UIPivot::Left;
            float width = shown.empty() ? 0 : label->PrintedSize().x;
            // Each space at the end is as wide as a space of the font, and at least 5 pixels.
            const engine::UIFont::Glyph* space = label->font->GetGlyph(U' ', fontSize);
            width +=
                std::max(kSpaceWidth, space ? space->advance : 0.0f) * static_cast<float>(trailing);
            placed.push_back({label, width});
            lineWidth += width;
        }
        // Needs the width of the whole line, so the labels were created at x = 0 and get their
        // real place only now.
        float x = box.x + (box.width - lineWidth) * 0.5f;
        for (const Placed& p : placed) {
            p.label->transform()->SetLocalPosition({x, y, 0});
            x += p.width;
        }
    }
}

}  // namespace vumo::orvix
