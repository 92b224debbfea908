#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "src/animation/CharacterAnimation.h"
#include "src/shared/Game.h"
#include "tests/scenes/ScreenSurvey.h"
#include "tests/support/EditorScene.h"

// What a child sees and touches in each zoom state, on a phone and two tablets: found by ray
// casts through the cameras, played by scripted touches on the real scene.
namespace scene_test {
namespace {

using engine::Vector2;
using tiko::Game;
using tiko::GameState;
using tiko::content::BodyPart;
using tiko::test::Device;

struct Screen {
    const char* name;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}
const Screen kScreens[] = {
    {"Phone1080x1920", 1080, 1920}, {"Tablet1536x2048", 1536, 2048}, {"Tablet1280x800", 1280, 800}};

// The view a test starts from: the whole character, or zoomed on a part by tapping it.
struct View {
    const char* name;
    std::optional<BodyPart> zoomed;
};
void PrintTo(const View& v, std::ostream* os) {
    *os << v.name;
}
const View kWhole{"EditCharacter", std::nullopt};
const View kZooms[] = {{"ZoomedInHead", BodyPart::Head},
                       {"ZoomedInBody", BodyPart::Body},
                       {"ZoomedInLegs", BodyPart::LegL},
                       {"ZoomedInLeftArm", BodyPart::ArmL},
                       {"ZoomedInRightArm", BodyPart::ArmR}};

Device DeviceFor(const Screen& s) {
    Device d;
    d.width = s.width;
    d.height = s.height;
    return d;
}

float Width() {
    return static_cast<float>(engine::Screen::width());
}
float Height() {
    return static_cast<float>(engine::Screen::height());
}
float ShortSide() {
    return std::min(Width(), Height());
}

// A finger's reach: a tap this far inside a part's outline is plainly on it, and background this
// far from every part and button is plainly empty.
float OnPartRadius() {
    return 0.02f * ShortSide();
}
float ClearRadius() {
    return 0.06f * ShortSide();
}

bool SameZoom(BodyPart a, BodyPart b) {
    return ZoomStateFor(a) == ZoomStateFor(b);
}

std::vector<BodyPart> PartsOf(BodyPart zoomed) {
    std::vector<BodyPart> out;
    for (int i = 0; i < tiko::content::kBodyPartCount; ++i)
        if (SameZoom(static_cast<BodyPart>(i), zoomed)) out.push_back(static_cast<BodyPart>(i));
    return out;
}

// Where the parts show: the box round their uncovered cells and the mean of those cells.
struct Shown {
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f}, middle{0, 0};
    int cells = 0;
};
Shown ShownOf(const ScreenSurvey& survey, const std::vector<BodyPart>& parts) {
    Shown s;
    for (int row = 0; row < survey.rows(); ++row)
        for (int col = 0; col < survey.cols(); ++col)
            for (BodyPart p : parts)
                if (survey.PartAt(col, row) == int(p)) {
                    const Vector2 at = survey.Point(col, row);
                    s.min = glm::min(s.min, at);
                    s.max = glm::max(s.max, at);
                    s.middle += at;
                    ++s.cells;
                }
    if (s.cells) s.middle /= static_cast<float>(s.cells);
    return s;
}

class EditorView {
  public:
    EditorView(const Screen& screen, const View& view) : scene_(DeviceFor(screen)), view_(view) {}

    bool Open() {
        if (!scene_.SkipArrival()) return false;
        scene_.world.Seconds(0.6f);
        return Enter();
    }
    // Zooms in as the view wants, from the whole character.
    bool Enter() {
        if (!view_.zoomed) return Game::gameState == GameState::EditCharacter;
        const ScreenSurvey survey;
        const int part = int(*view_.zoomed);
        const std::vector<Vector2> on = survey.Inside(part, OnPartRadius());
        if (on.empty()) return false;
        Tap(Nearest(on, survey.Centroid(part)));
        return Game::gameState == ZoomStateFor(*view_.zoomed);
    }
    // Back to the whole character with the Back key, then into the view again.
    bool Reenter() {
        if (Game::gameState != GameState::EditCharacter) {
            scene_.world.Key(engine::KeyCode::Back);
            Settle();
        }
        return Game::gameState == GameState::EditCharacter && Enter();
    }
    // A tap, and the zoom it starts played to its end.
    void Tap(Vector2 at) {
        scene_.world.Tap(at);
        Settle();
    }
    tiko::test::TestWorld& world() { return scene_.world; }
    const std::vector<std::string>& errors() { return scene_.world.errors(); }

  private:
    // Until the camera has arrived and touches count again.
    void Settle() {
        auto* character = engine::GameObject::Find("Character");
        auto* life = character ? character->GetComponent<tiko::CharacterAnimation>() : nullptr;
        for (int i = 0; i < 240; ++i) {
            scene_.world.Frames(1);
            tiko::InputManager* router = tiko::test::EditorScene::Router();
            if (i > 10 && router && router->inputEnabled && life && !life->isZooming) return;
        }
    }

    tiko::test::EditorScene scene_;
    View view_;
};

using ViewCase = std::tuple<Screen, View>;

template <typename Param>
std::string CaseName(const ::testing::TestParamInfo<Param>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// The zoomed part is whole in view: nothing of it lies under the tool paper or past the edges of
// the screen. The legs are small and stand with room to spare beside them and the dish below, so
// that their feet show.
void ExpectWholeInView(const ScreenSurvey& survey, BodyPart zoomed) {
    const bool legs = ZoomStateFor(zoomed) == GameState::ZoomedInLegs;
    const float side = legs ? 0.05f * Width() : 0.0f;
    const float below = legs ? 0.02f * Height() : 0.0f;
    for (BodyPart part : PartsOf(zoomed)) {
        SCOPED_TRACE(PartName(int(part)));
        const ScreenBox box = ProjectedBox(part);
        EXPECT_GE(box.min.x, side);
        EXPECT_LE(box.max.x, Width() - side);
        EXPECT_GE(box.min.y, survey.coverTop() + below)
            << "under the tool paper, which ends at " << survey.coverTop();
        EXPECT_LE(box.max.y, Height());
        if (!legs) continue;
        // Nothing stands in front of the lowest end of the leg.
        const Shown shown = ShownOf(survey, {part});
        ASSERT_GT(shown.cells, 0);
        EXPECT_LE(shown.min.y, box.min.y + 2 * survey.cell()) << "the foot is hidden";
    }
}

// ---- Each view: the zoomed part shows whole, a tap on another part zooms onto it, a tap on the
// background beside the zoomed part goes back out ----

class ZoomView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ZoomView, ThePartShowsWholeAndTapsAroundItGoWhereTheyLand) {
    const auto [screen, view] = GetParam();
    EditorView editor(screen, view);
    ASSERT_TRUE(editor.Open());
    const ScreenSurvey survey;
    const GameState state = Game::gameState;
    if (view.zoomed) ExpectWholeInView(survey, *view.zoomed);
    const std::vector<BodyPart> zoomedParts =
        view.zoomed ? PartsOf(*view.zoomed) : std::vector<BodyPart>{};
    const Shown zoomed = ShownOf(survey, zoomedParts);

    // Each other part that shows, where it comes closest to the zoomed part (a tap target too
    // big for its part reaches over there first); in the whole view, closest to the body, or for
    // the body itself to the head.
    int partsTapped = 0;
    for (int i = 0; i < tiko::content::kBodyPartCount; ++i) {
        const auto part = static_cast<BodyPart>(i);
        if (view.zoomed && SameZoom(part, *view.zoomed)) continue;
        const std::vector<Vector2> inside = survey.Inside(i, OnPartRadius());
        if (inside.empty()) continue;  // hidden here
        const Vector2 near = view.zoomed              ? zoomed.middle
                             : part == BodyPart::Body ? survey.Centroid(int(BodyPart::Head))
                                                      : survey.Centroid(int(BodyPart::Body));
        const Vector2 at = Nearest(inside, near);
        editor.Tap(at);
        EXPECT_EQ(Game::gameState, ZoomStateFor(part))
            << "a tap on the " << PartName(i) << " at " << at.x << ", " << at.y;
        ASSERT_TRUE(editor.Reenter());
        ++partsTapped;
    }
    // Every view shows some other part: the whole view all of them.
    EXPECT_GE(partsTapped, view.zoomed ? 1 : tiko::content::kBodyPartCount);
    if (!view.zoomed) return;

    // The background beside the zoomed part on both sides, as near to it as a finger can be
    // plainly off the character, and above it where the view has room.
    ASSERT_GT(zoomed.cells, 0);
    std::vector<Vector2> left, right, above;
    for (const Vector2& p : survey.Clear(ClearRadius())) {
        if (p.x < zoomed.min.x) left.push_back(p);
        if (p.x > zoomed.max.x) right.push_back(p);
        if (p.y > zoomed.max.y && p.x > zoomed.min.x && p.x < zoomed.max.x) above.push_back(p);
    }
    ASSERT_FALSE(left.empty()) << "no room left of the zoomed part";
    ASSERT_FALSE(right.empty()) << "no room right of the zoomed part";
    std::vector<Vector2> taps = {Nearest(left, zoomed.middle), Nearest(right, zoomed.middle)};
    if (!above.empty()) taps.push_back(Nearest(above, zoomed.middle));
    for (const Vector2& at : taps) {
        ASSERT_EQ(Game::gameState, state);
        editor.Tap(at);
        EXPECT_EQ(Game::gameState, GameState::EditCharacter)
            << "a tap on the background at " << at.x << ", " << at.y;
        ASSERT_TRUE(editor.Reenter());
    }
    for (const std::string& e : editor.errors()) ADD_FAILURE() << e;
}

std::vector<View> AllViews() {
    std::vector<View> v{kWhole};
    v.insert(v.end(), std::begin(kZooms), std::end(kZooms));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Screens, ZoomView,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(AllViews())),
                         CaseName<ViewCase>);

// ---- Turning the character while an arm is zoomed keeps the arm in view ----

struct ArmTurn {
    const char* name;
    BodyPart arm;
};
void PrintTo(const ArmTurn& t, std::ostream* os) {
    *os << t.name;
}
const ArmTurn kArmTurns[] = {{"LeftArm", BodyPart::ArmL}, {"RightArm", BodyPart::ArmR}};

engine::Transform* Character() {
    return engine::GameObject::Find("Character")->transform();
}

// The spot of the tummy nearest the camera: as the character turns it moves on the screen the
// way the finger went, as the near side of a turntable does.
engine::Vector3 NearSide() {
    const engine::Vector3 mount = Character()->position();
    return Character()->InverseTransformPoint(mount + engine::Vector3(0, 0.12f, -0.1f));
}
float ScreenX(const engine::Vector3& local) {
    return engine::Camera::main()->WorldToScreenPoint(Character()->TransformPoint(local)).x;
}

using ArmTurnCase = std::tuple<Screen, ArmTurn>;

class ZoomedArmTurn : public ::testing::TestWithParam<ArmTurnCase> {};

// From the pose the scene gives the character, a drag on the zoomed arm turns it the way the
// finger goes, smoothly, and as far as the arm zoom allows either way the arm stays in sight.
TEST_P(ZoomedArmTurn, DragsEitherWayKeepTheArmInView) {
    const auto [screen, turn] = GetParam();
    EditorView editor(screen, View{turn.name, turn.arm});
    ASSERT_TRUE(editor.Open());
    const int arm = int(turn.arm);
    const int shown = ScreenSurvey().Count(arm);
    ASSERT_GT(shown, 0);
    // Drags across a third of the screen to the left until the turn stops, then to the right
    // past the start until it stops the other way.
    struct Step {
        float direction;  // of the finger: -1 to the left, +1 to the right
        bool first;       // the first drag this way: it must turn the character
    };
    const Step steps[] = {{-1, true}, {-1, false}, {-1, false}, {1, true},
                          {1, false}, {1, false},  {1, false},  {1, false}};
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message()
                     << "drag " << ++n << (step.direction < 0 ? " to the left" : " to the right"));
        const ScreenSurvey survey;
        const std::vector<Vector2> on = survey.Inside(arm, OnPartRadius());
        ASSERT_FALSE(on.empty()) << "the arm is out of reach";
        const Vector2 from = Nearest(on, survey.Centroid(arm));
        const engine::Vector3 near = NearSide();
        const float nearBefore = ScreenX(near);
        const engine::Quaternion before = Character()->rotation();
        editor.world().Drag(from, from + Vector2(step.direction * Width() / 3, 0), 0.25f);
        editor.world().Seconds(2.0f);
        ASSERT_EQ(Game::gameState, ZoomStateFor(turn.arm));
        if (step.first) {
            EXPECT_GT(engine::Quat::Angle(before, Character()->rotation()), 5.0f)
                << "the drag does not turn it";
            EXPECT_GT((ScreenX(near) - nearBefore) * step.direction, 0.0f)
                << "it turns against the finger";
        }
        EXPECT_GE(ScreenSurvey().Count(arm), shown / 4)
            << "of " << shown << " cells of arm before the drags";
    }
    for (const std::string& e : editor.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, ZoomedArmTurn,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(kArmTurns)),
                         CaseName<ArmTurnCase>);

}  // namespace
}  // namespace scene_test
