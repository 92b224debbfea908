#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "src/content/Content.h"
#include "src/shared/GameState.h"

namespace tiko::test {
class TestWorld;
}

namespace scene_test {

// What the player sees of the character now, cell by cell over the screen, found by ray casts
// through the cameras (nothing is drawn): which body part's mesh is in front, or the
// background, and whether the GUI (a button, a tool paper, the menu's backdrop) covers it.
class ScreenSurvey {
  public:
    static constexpr int kBackground = -1;

    // Cells of `cellFraction` of the screen's shorter side.
    explicit ScreenSurvey(float cellFraction = 0.012f);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    float cell() const { return cell_; }
    // The menu backdrop's top edge in screen pixels (0 when it is away).
    float coverTop() const { return coverTop_; }

    // The body part (index in tiko::content::BodyPart order) shown uncovered in the cell, else
    // kBackground; covered cells give kBackground too.
    int PartAt(int col, int row) const { return parts_[row * cols_ + col]; }
    bool Covered(int col, int row) const { return covered_[row * cols_ + col]; }
    engine::Vector2 Point(int col, int row) const;

    // Uncovered cells showing `part` whose every neighbour within `radius` pixels shows it too:
    // places a finger lands on the part and nothing else.
    std::vector<engine::Vector2> Inside(int part, float radius) const;
    // Uncovered background cells with neither a body part nor the GUI within `radius` pixels.
    std::vector<engine::Vector2> Clear(float radius) const;
    int Count(int part) const;
    // The mean of the uncovered cells showing the part; (-1, -1) when none shows.
    engine::Vector2 Centroid(int part) const;

  private:
    int cols_ = 0, rows_ = 0;
    float cell_ = 1;
    float coverTop_ = 0;
    std::vector<int> parts_;
    std::vector<char> covered_;
};

// Screen-space box of a body part's mesh as the main camera projects it (all of it, hidden or
// not): min and max corner in pixels.
struct ScreenBox {
    engine::Vector2 min, max;
};
ScreenBox ProjectedBox(tiko::content::BodyPart part);

tiko::GameState ZoomStateFor(tiko::content::BodyPart part);
const char* PartName(int part);

// Taps the part where it shows, well inside its outline, and lets the zoom finish. False when
// the part shows nowhere a finger could find it.
bool TapPart(tiko::test::TestWorld& world, tiko::content::BodyPart part);

// The point of `points` nearest to `to`; `to` itself when the list is empty.
engine::Vector2 Nearest(const std::vector<engine::Vector2>& points, engine::Vector2 to);

}  // namespace scene_test
