/*
 * Samples the screen on a grid of cells by ray casts and answers questions about where body parts
 * show and where a finger can reach them. The constructor does all the casting: the GUI camera
 * decides first whether a cell is covered, and only uncovered cells are tested against the part
 * meshes through the main camera. The queries then read the two stored arrays, so a survey
 * describes the moment it was built and goes stale once the camera, character or GUI moves.
 * TapPart joins the pieces: it surveys, picks a point well inside the part and taps it.
 */
#include "tests/scenes/ScreenSurvey.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIWidget.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace scene_test {

using engine::Vector2;
using engine::Vector3;
using tiko::GameState;
using tiko::content::BodyPart;
using tiko::content::Info;
using tiko::content::kBodyPartCount;

namespace {

// Limits the main camera's rays only; a mesh farther away than this counts as background.
constexpr float kRayLength = 10.0f;

// Joins the mesh layer bits of all parts, so the ray ignores colliders on other layers. Layers 11
// and 13, for example, would give 2048 + 8192 = 10240.
int MeshLayers() {
    int mask = 0;
    for (int i = 0; i < kBodyPartCount; ++i) mask |= 1 << Info(static_cast<BodyPart>(i)).meshLayer;
    return mask;
}

int PartNamed(const std::string& name) {
    for (int i = 0; i < kBodyPartCount; ++i)
        if (name == Info(static_cast<BodyPart>(i)).name) return i;
    // A hit on an object that bears no part's name counts as background.
    return ScreenSurvey::kBackground;
}

// Null when the object is absent; the survey then treats no cell as covered by the GUI.
engine::Camera* GuiCamera() {
    engine::GameObject* g = engine::GameObject::Find("Camera");
    return g ? g->GetComponent<engine::Camera>() : nullptr;
}

// The backdrop under the tool papers has no collider; it hides everything below its top edge.
float BackdropTop(engine::Camera* gui) {
    engine::GameObject* backdrop = engine::GameObject::Find("Sprite (PanelBackdrop)");
    // Zero means no backdrop: cell centres have a positive y, so none falls below it.
    if (!backdrop || !backdrop->activeInHierarchy() || !gui) return 0;
    auto* widget = backdrop->GetComponent<engine::UIWidget>();
    if (!widget) return 0;
    const Vector3 top = backdrop->transform()->TransformPoint(widget->LocalBounds().max());
    // The upper corner of the widget goes from local to world space and then to screen pixels.
    // Clamping gives 0 for a backdrop that has slid off the bottom.
    return std::max(0.0f, gui->WorldToScreenPoint(top).y);
}

}  // namespace

ScreenSurvey::ScreenSurvey(float cellFraction) {
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    // On a 1080 by 1920 screen the default gives round(12.96) = 13 pixels, hence 83 columns and
    // 147 rows. The remainder, 1 pixel at the right and 9 at the top, belongs to no cell. The
    // floor of 2 keeps tiny fractions from making the grid huge.
    cell_ = std::max(2.0f, std::round(cellFraction * std::min(w, h)));
    cols_ = static_cast<int>(w / cell_);
    rows_ = static_cast<int>(h / cell_);
    parts_.assign(static_cast<size_t>(cols_ * rows_), kBackground);
    covered_.assign(static_cast<size_t>(cols_ * rows_), 0);
    engine::Camera* main = engine::Camera::main();
    engine::Camera* gui = GuiCamera();
    coverTop_ = BackdropTop(gui);
    const int meshLayers = MeshLayers();
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col) {
            const Vector2 p = Point(col, row);
            const size_t i = static_cast<size_t>(row * cols_ + col);
            engine::RaycastHit hit;
            // The backdrop has to be tested by height, since no ray can hit it.
            bool covered = p.y < coverTop_;
            if (!covered && gui)
                covered = engine::Physics::Raycast(gui->ScreenPointToRay({p.x, p.y, 0}), hit,
                                                   gui->farClipPlane(), gui->cullingMask());
            covered_[i] = covered;
            // A covered cell keeps kBackground, so PartAt alone cannot tell it from open
            // background; queries ask Covered too.
            if (covered || !main) continue;
            if (engine::Physics::Raycast(main->ScreenPointToRay({p.x, p.y, 0}), hit, kRayLength,
                                         meshLayers))
                parts_[i] = PartNamed(hit.collider->gameObject()->name());
        }
}

// The centre of the cell: with 13-pixel cells, column 2 and row 0 give (32.5, 6.5).
Vector2 ScreenSurvey::Point(int col, int row) const {
    return {(static_cast<float>(col) + 0.5f) * cell_, (static_cast<float>(row) + 0.5f) * cell_};
}

std::vector<Vector2> ScreenSurvey::Inside(int part, float radius) const {
    // Rounded up, so the margin is never smaller than asked: 30 pixels over 13-pixel cells becomes
    // 3 cells.
    const int r = static_cast<int>(std::ceil(radius / cell_));
    std::vector<Vector2> out;
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col) {
            if (PartAt(col, row) != part || Covered(col, row)) continue;
            bool inside = true;
            for (int dy = -r; dy <= r && inside; ++dy)
                for (int dx = -r; dx <= r && inside; ++dx) {
                    // Trims the square to a disc: for r = 2 the offset (2, 1) is left out, as 5 >
                    // 4, while (1, 1) stays.
                    if (dx * dx + dy * dy > r * r) continue;
                    const int c = col + dx, w = row + dy;
                    // The bounds come first because PartAt and Covered index without checking. A
                    // neighbour off the screen rejects the cell, so points near the edge are not
                    // offered.
                    inside = c >= 0 && w >= 0 && c < cols_ && w < rows_ && PartAt(c, w) == part &&
                             !Covered(c, w);
                }
            if (inside) out.push_back(Point(col, row));
        }
    return out;
}

std::vector<Vector2> ScreenSurvey::Clear(float radius) const {
    const int r = static_cast<int>(std::ceil(radius / cell_));
    std::vector<Vector2> out;
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col) {
            // The cell itself needs no test of its own, as the offset (0, 0) is part of the disc.
            bool clear = true;
            for (int dy = -r; dy <= r && clear; ++dy)
                for (int dx = -r; dx <= r && clear; ++dx) {
                    if (dx * dx + dy * dy > r * r) continue;
                    const int c = col + dx, w = row + dy;
                    // Off the screen nothing can be in the way.
                    if (c < 0 || w < 0 || c >= cols_ || w >= rows_) continue;
                    clear = PartAt(c, w) == kBackground && !Covered(c, w);
                }
            if (clear) out.push_back(Point(col, row));
        }
    return out;
}

int ScreenSurvey::Count(int part) const {
    int n = 0;
    // The covered test matters most for kBackground, which covered cells hold as well.
    for (size_t i = 0; i < parts_.size(); ++i) n += parts_[i] == part && !covered_[i];
    return n;
}

// The mean can fall outside the part, for instance when something hides its middle, so it is a
// point to aim near and not one to tap.
Vector2 ScreenSurvey::Centroid(int part) const {
    Vector2 sum(0, 0);
    int n = 0;
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col)
            if (PartAt(col, row) == part && !Covered(col, row)) {
                sum += Point(col, row);
                ++n;
            }
    return n ? sum / static_cast<float>(n) : Vector2(-1, -1);
}

ScreenBox ProjectedBox(BodyPart part) {
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first vertex sets both corners. When the object, mesh or camera is
    // missing, the box is returned like this, with min greater than max.
    ScreenBox box{{inf, inf}, {-inf, -inf}};
    engine::GameObject* g = engine::GameObject::Find(Info(part).name);
    auto* filter = g ? g->GetComponent<engine::MeshFilter>() : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!filter || !filter->sharedMesh() || !cam) return box;
    for (const Vector3& v : filter->sharedMesh()->vertices()) {
        const Vector3 s = cam->WorldToScreenPoint(g->transform()->TransformPoint(v));
        box.min = glm::min(box.min, Vector2(s.x, s.y));
        box.max = glm::max(box.max, Vector2(s.x, s.y));
    }
    return box;
}

// Both legs share one zoom state, so the state alone does not tell which leg is selected. The
// final return serves values outside the enum.
GameState ZoomStateFor(BodyPart part) {
    switch (part) {
        case BodyPart::Head:
            return GameState::ZoomedInHead;
        case BodyPart::Body:
            return GameState::ZoomedInBody;
        case BodyPart::ArmL:
            return GameState::ZoomedInLeftArm;
        case BodyPart::ArmR:
            return GameState::ZoomedInRightArm;
        case BodyPart::LegL:
        case BodyPart::LegR:
            return GameState::ZoomedInLegs;
    }
    return GameState::EditCharacter;
}

// Accepts any index, so kBackground and other values out of range can be passed straight in.
const char* PartName(int part) {
    return part >= 0 && part < kBodyPartCount ? Info(static_cast<BodyPart>(part)).name
                                              : "background";
}

Vector2 Nearest(const std::vector<Vector2>& points, Vector2 to) {
    Vector2 best = to;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Vector2& p : points) {
        const float d = glm::distance(p, to);
        // Strictly less, so of several points equally near the first in the list wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

bool TapPart(tiko::test::TestWorld& world, BodyPart part) {
    // Built anew for each tap, as an earlier survey may show another view.
    const ScreenSurvey survey;
    const int index = static_cast<int>(part);
    // A margin of two cells, about 26 pixels with 13-pixel cells, keeps the tap off the part's
    // outline.
    const std::vector<Vector2> inside = survey.Inside(index, 2 * survey.cell());
    if (inside.empty()) return false;
    world.Tap(Nearest(inside, survey.Centroid(index)));
    world.Seconds(1.5f);
    // Says only that a tap was made; whether the zoom was reached is for the caller to check.
    return true;
}

}  // namespace scene_test
