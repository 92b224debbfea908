/*
 * Turns one marked-up string into separate overlay labels and places them by hand, since each
 * change of colour or font needs a label of its own. Parsing yields lines of pieces, and drawing
 * makes a label for each piece to learn its printed width. A line that fits keeps those labels;
 * one that is too wide is cut into words and labelled again, row by row. Positions are set only
 * after every row is known, because vertical centring depends on the number of rows. Nothing is
 * kept between calls, and the labels stay under the parent after the function returns.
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

// Gives -1 for anything that is not a hexadecimal digit, which the parser uses both to recognise a
// colour mark and to reject a bad digit inside one.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<FancyLabel::Line> FancyLabel::Parse(const std::string& text,
                                                const engine::Color& start) {
    // Starts with one line, so empty text still gives one empty line. Colour and style are
    // declared outside the loop and carry over line breaks.
    std::vector<Line> lines(1);
    engine::Color color = start;
    int style = 0;
    std::string current;
    // Closes the current piece with the colour and style in force, so it has to run before either
    // of them changes. Empty pieces are never stored, so two marks in a row leave nothing between
    // them.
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
            // Steps over the letter; the loop's own increment then moves past it to the next
            // character.
            ++i;
        } else if (next != '\0' && Hex(next) >= 0) {
            // The eight digits sit at i + 1 to i + 8, so i + 8 must be a valid index. A plain "#"
            // before a digit lands here too: "Level #1" has 8 characters with the "#" at 6, 14 is
            // past the end, and only "Level " is kept. Such text needs "##1".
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
                // Two digits make one channel from 0 to 1: "80" is 8 * 16 + 0 = 128, and 128 / 255
                // is about 0.5.
                parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            flush();
            color = engine::Color(parts[0], parts[1], parts[2], parts[3]);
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

namespace {

// A piece cut at its spaces: a word and the spaces after it, in the piece's colour and style.
struct Word {
    std::string text;
    size_t spaces = 0;
    // Points into the line the words were cut from, so that line must outlive them.
    const FancyLabel::Piece* piece = nullptr;
    bool joined = false;  // continues the word before without a space between
};

// Cuts at spaces only, not at piece borders. With "foo" in one colour and "bar baz" in the next,
// "bar" is marked as joined to "foo" and "baz" is not, so a row may break before "baz" but not
// inside "foobar".
std::vector<Word> WordsOf(const FancyLabel::Line& line) {
    std::vector<Word> words;
    for (const FancyLabel::Piece& piece : line) {
        size_t i = 0;
        bool first = true;
        while (i < piece.text.size()) {
            size_t end = piece.text.find(' ', i);
            if (end == std::string::npos) end = piece.text.size();
            size_t next = piece.text.find_first_not_of(' ', end);
            if (next == std::string::npos) next = piece.text.size();
            std::string text = piece.text.substr(i, end - i);
            size_t spaces = next - end;
            if (text.empty() && !words.empty()) {
                words.back().spaces += spaces;  // spaces that open a piece end the word before
            } else {
                bool joined = first && !words.empty() && words.back().spaces == 0;
                words.push_back({text, spaces, &piece, joined});
            }
            first = false;
            i = next;
        }
    }
    return words;
}

}  // namespace

engine::Rect FancyLabel::Draw(engine::UIScreenOverlay* overlay, engine::Transform* parent,
                              const std::string& text, const engine::Rect& box,
                              std::shared_ptr<engine::UIFont> normal,
                              std::shared_ptr<engine::UIFont> bold,
                              std::shared_ptr<engine::UIFont> italic, int fontSize,
                              const engine::Color& color, float bottomSpacing, int depth) {
    if (!overlay) return {};
    if (!normal) normal = engine::UIFont::Default();
    if (!bold) bold = normal;
    if (!italic) italic = normal;
    // The normal font is required even if the others were given, because its line height spaces
    // all rows.
    if (!normal) return {};
    struct Placed {
        engine::UILabel* label;
        float width;
    };
    // Each piece a label, measured: its text without the spaces at its end, then for each of
    // those as much as a space of the font, and at least 5 pixels.
    auto place = [&](const std::string& pieceText, const Piece& piece) {
        std::string shown = pieceText;
        size_t trailing = 0;
        while (!shown.empty() && shown.back() == ' ') {
            shown.pop_back();
            ++trailing;
        }
        // The position is provisional; the final loop sets it once the rows are known.
        engine::UILabel* label = overlay->AddLabel("FancyLabelPiece", shown, {0, 0}, fontSize,
                                                   piece.color, depth, parent);
        label->font = piece.style == 1 ? bold : piece.style == 2 ? italic : normal;
        label->alignment = engine::UITextAlignment::Left;
        label->pivot = engine::UIPivot::Left;
        float width = shown.empty() ? 0 : label->PrintedSize().x;
        const engine::UIFont::Glyph* space = label->font->GetGlyph(U' ', fontSize);
        float spaceWidth = std::max(kSpaceWidth, space ? space->advance : 0.0f);
        return std::pair<Placed, float>{{label, width + spaceWidth * static_cast<float>(trailing)},
                                        spaceWidth * static_cast<float>(trailing)};
    };

    std::vector<std::vector<Placed>> rows;
    std::vector<float> rowWidths;
    for (const Line& line : Parse(text, color)) {
        std::vector<Placed> row;
        float width = 0, trailingOfLast = 0;
        for (const Piece& piece : line) {
            auto [p, trailing] = place(piece.text, piece);
            row.push_back(p);
            width += p.width;
            trailingOfLast = trailing;
        }
        // Spaces at the line's end don't count against the box. An empty line is kept as an empty
        // row so that it still takes up its height.
        if (width - trailingOfLast <= box.width || row.size() == 0) {
            rows.push_back(std::move(row));
            rowWidths.push_back(width);
            continue;
        }
        // Too wide for the box: the line breaks at its spaces, as many words on a row as fit.
        for (const Placed& p : row) engine::Destroy(p.label->gameObject());
        std::vector<Word> words = WordsOf(line);
        std::vector<Placed> current;
        float currentWidth = 0, currentTrailing = 0;
        size_t w = 0;
        while (w < words.size()) {
            // A word with the ones joined to it, placed as a unit.
            size_t end = w + 1;
            while (end < words.size() && words[end].joined) ++end;
            std::vector<Placed> unit;
            float unitWidth = 0, unitTrailing = 0;
            for (size_t k = w; k < end; ++k) {
                auto [p, trailing] =
                    place(words[k].text + std::string(words[k].spaces, ' '), *words[k].piece);
                unit.push_back(p);
                unitWidth += p.width;
                unitTrailing = trailing;
            }
            // The check for an empty row lets a unit wider than the whole box have a row to itself
            // and stick out, instead of leaving a blank row before it. In a box 100 wide, a row of
            // 70 takes a unit of 35 that ends in 5 of space: 70 + 35 - 5 = 100 still fits.
            if (!current.empty() && currentWidth + unitWidth - unitTrailing > box.width) {
                rows.push_back(std::move(current));
                rowWidths.push_back(currentWidth - currentTrailing);
                current.clear();
                currentWidth = 0;
            }
            current.insert(current.end(), unit.begin(), unit.end());
            currentWidth += unitWidth;
            currentTrailing = unitTrailing;
            w = end;
        }
        rows.push_back(std::move(current));
        rowWidths.push_back(currentWidth - currentTrailing);
    }

    float lineHeight = normal->LineHeight(fontSize);
    float blockHeight = lineHeight * static_cast<float>(rows.size());
    float usable = std::max(0.0f, box.height - bottomSpacing);
    // Centres the block in the space above the bottom spacing, with y growing upwards. For a box
    // at 0 with height 100, spacing 20 and two rows of 20, the top is 20 + 40 + 20 = 80, and the
    // rows are centred at 70 and 50. A block that is too tall sticks out equally above and below
    // that space.
    float top = box.y + bottomSpacing + usable * 0.5f + blockHeight * 0.5f;
    engine::Rect drawn;
    bool any = false;
    for (size_t l = 0; l < rows.size(); ++l) {
        float y = top - lineHeight * (static_cast<float>(l) + 0.5f);
        float x = box.x + (box.width - rowWidths[l]) * 0.5f;
        for (const Placed& p : rows[l]) {
            p.label->transform()->SetLocalPosition({x, y, 0});
            engine::Vector2 size = p.label->PrintedSize();
            // Labels that print nothing still advance x but are left out of the result. The flag
            // makes the first printed label start the union, so the default rectangle never
            // stretches it.
            if (size.x > 0) {
                engine::Rect r(x, y - lineHeight * 0.5f, size.x, lineHeight);
                drawn = any ? engine::Rect::MinMaxRect(std::min(drawn.xMin(), r.xMin()),
                                                       std::min(drawn.yMin(), r.yMin()),
                                                       std::max(drawn.xMax(), r.xMax()),
                                                       std::max(drawn.yMax(), r.yMax()))
                            : r;
                any = true;
            }
            x += p.width;
        }
    }
    return drawn;
}

}  // namespace vumo::orvix
