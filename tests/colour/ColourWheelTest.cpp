#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/scenes/ColourControls.h"
#include "tests/colour/ColourScene.h"

namespace colour_test {
namespace {

using tiko::ColorSelectWheelMain;
using tiko::ColourControls;
using tiko::test::Device;
using tiko::test::GuiScreenPoint;
using tiko::test::GuiScreenRect;
using Wheel = ColorSelectWheelMain;

constexpr int kArms = 20;
constexpr float kFolded = 90.0f;
// The arms follow the wheel's turn on the physics steps, so they may trail its last frames.
constexpr float kAngleSlack = 1.5f;
float Slack() {
    return kAngleSlack + 2.0f * std::fabs(tiko::ColorSelectWheelMain::rotateSpeed);
}

// The wheel's panel is switched off outside the stamp menu; its arms are found all the same.
float PivotAngle(int arm) {
    GameObject* ui = GameObject::Find("UI");
    const std::string j = std::to_string(arm);
    engine::Transform* pivot =
        ui ? ui->transform()->Find("Panel_ColorWheel/WheelArms/WheelPivot_" + j) : nullptr;
    return pivot ? pivot->localEulerAngles().z : NAN;
}

float Gap(float a, float b) {
    return std::fabs(engine::Mathf::DeltaAngle(a, b));
}

// Round the 600-degree wheel, arm j sits at 30 j. Turned to `rotation`, the arms from there on
// for 240 degrees are folded away; the others spread round the circle, from just past the folded
// place back to it.
bool FoldedAt(int arm, float rotation) {
    return engine::Mathf::Repeat(30.0f * static_cast<float>(arm) - rotation, 600.0f) <= 240.0f;
}
float ShownAngle(int arm, float rotation) {
    return engine::Mathf::Repeat(30.0f * static_cast<float>(arm) - rotation, 600.0f) - 150.0f;
}

std::set<int> UnfoldedArms(float rotation) {
    std::set<int> shown;
    for (int j = 0; j < kArms; ++j)
        if (!FoldedAt(j, rotation)) shown.insert(j);
    return shown;
}

// Every arm where an open wheel turned to `rotation` shows it; returns the unfolded arms.
std::set<int> ExpectOpenAt(float rotation) {
    for (int j = 0; j < kArms; ++j) {
        SCOPED_TRACE(testing::Message() << "arm " << j << " at rotation " << rotation);
        const float expected = FoldedAt(j, rotation) ? kFolded : ShownAngle(j, rotation);
        EXPECT_LT(Gap(PivotAngle(j), expected), Slack()) << "pivot at " << PivotAngle(j);
    }
    return UnfoldedArms(rotation);
}

void ExpectAllFolded() {
    for (int j = 0; j < kArms; ++j)
        EXPECT_LT(Gap(PivotAngle(j), kFolded), kAngleSlack) << "arm " << j;
}

// The colour the wheel's button shows, and what it stands for.
engine::Color Shown(GameObject* button) {
    return button->transform()
        ->Find("Background")
        ->gameObject()
        ->GetComponent<engine::UISprite>()
        ->color();
}

bool Near(const engine::Color& a, const engine::Color& b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f &&
           std::fabs(a.b - b.b) < 1e-4f;
}

// An unfolded arm other than `besides` whose button lies whole on the screen.
int ReachableArm(const std::set<int>& shown, int button, int besides) {
    for (int j : shown)
        if (j != besides && OnScreen(GuiScreenRect(WheelButton(j, button)))) return j;
    return -1;
}

struct WheelScreen {
    const char* name;
    int width, height;
};

void PrintTo(const WheelScreen& c, std::ostream* os) {
    *os << c.name;
}

class ColourWheel : public ::testing::TestWithParam<WheelScreen> {};

TEST_P(ColourWheel, OpensSpinsFoldsItsHiddenArmsClosesAndColoursTheStamps) {
    Device device;
    device.width = GetParam().width;
    device.height = GetParam().height;
    device.dpi = StandInDpi(device.width, device.height);
    HeadInPaintMenu editor(device, 3);
    ASSERT_TRUE(editor.ready);
    auto& world = editor.world();
    tiko::UserInteraction* ui = Controller();

    // From the fourth visit on the wheel waits, folded, for a tap on its pivot.
    editor.OpenMenu("Button_Stamps");
    EXPECT_FALSE(Wheel::isOpen);
    ExpectAllFolded();
    // The stamps start in the colour of the arm that the wheel opens on.
    EXPECT_TRUE(Near(ui->currentPaletteBColor, ColourControls::ButtonColour(15, 2)));

    world.Tap("WheelPivotButton");
    EXPECT_TRUE(Wheel::isOpen);
    world.Seconds(0.6f);
    EXPECT_FALSE(Wheel::isOpening);
    EXPECT_FLOAT_EQ(Wheel::rotation, 30.0f);  // arm 15 x 30 - 420, round the wheel
    const std::set<int> opened = ExpectOpenAt(Wheel::rotation);
    EXPECT_EQ(opened.size(), 11u);
    ASSERT_TRUE(opened.count(15));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(OnScreen(GuiScreenRect(WheelButton(15, i)))) << "button " << i;

    // A finger pushes the arm on the right upwards; the wheel turns with it and runs on.
    const Vector2 from = GuiScreenPoint(WheelButton(15, 2));
    const float push = 0.12f * static_cast<float>(device.height);
    float atLift = 0;
    bool ticked = false;
    auto* ticks = GameObject::Find("PitchEffectAudioSource")->GetComponent<engine::AudioSource>();
    tiko::test::PlayGesture(
        world, engine::GestureScript::Drag(from, from + Vector2(0, push), 0.25f, world.frameTime()),
        [&] {
            atLift = Wheel::rotation;
            ticked = ticked || ticks->isPlaying();
        });
    EXPECT_TRUE(ticked) << "the wheel turned without a sound";
    EXPECT_NE(Wheel::rotateSpeed, 0.0f) << "the wheel stopped with the finger";
    world.Seconds(0.3f);
    EXPECT_NE(Wheel::rotation, atLift) << "the wheel did not run on";
    world.Seconds(3.0f);
    EXPECT_EQ(Wheel::rotateSpeed, 0.0f);
    EXPECT_FALSE(Wheel::isRotating);
    const std::set<int> turned = ExpectOpenAt(Wheel::rotation);
    // Pushed up, the wheel turned back round its circumference: the arms came round
    // counter-clockwise, the way the finger went.
    const float moved = engine::Mathf::Repeat(30.0f - Wheel::rotation, 600.0f);
    EXPECT_GT(moved, 20.0f);
    EXPECT_LT(moved, 300.0f);
    EXPECT_NE(turned, opened) << "no arm folded away or came out";

    // A tap on a colour makes it the stamps' colour, and the tray's pictures take it.
    const int tapped = ReachableArm(turned, 1, -1);
    ASSERT_GE(tapped, 0);
    world.Tap(GuiScreenPoint(WheelButton(tapped, 1)));
    EXPECT_TRUE(Near(ui->currentPaletteBColor, ColourControls::ButtonColour(tapped, 1)));
    EXPECT_EQ(Wheel::selectedArm, tapped);
    GameObject* stampImage = GameObject::Find("StampImage_1");
    ASSERT_NE(stampImage, nullptr);
    EXPECT_TRUE(
        Near(stampImage->GetComponent<engine::UISprite>()->color(), Shown(WheelButton(tapped, 1))));

    // So does a long press.
    const int pressed = ReachableArm(turned, 3, tapped);
    ASSERT_GE(pressed, 0);
    world.Press(GuiScreenPoint(WheelButton(pressed, 3)), 0.8f);
    EXPECT_TRUE(Near(ui->currentPaletteBColor, ColourControls::ButtonColour(pressed, 3)));
    EXPECT_EQ(Wheel::selectedArm, pressed);
    EXPECT_TRUE(Wheel::isOpen);

    // The pivot folds it.
    world.Tap("WheelPivotButton");
    EXPECT_FALSE(Wheel::isOpen);
    world.Seconds(0.6f);
    EXPECT_FALSE(Wheel::isClosing);
    ExpectAllFolded();

    // Opened again, it comes out with the chosen colour's arm in view.
    world.Tap("WheelPivotButton");
    world.Seconds(0.6f);
    EXPECT_FLOAT_EQ(Wheel::rotation,
                    engine::Mathf::Repeat(30.0f * static_cast<float>(pressed) - 420.0f, 600.0f));
    const std::set<int> reopened = ExpectOpenAt(Wheel::rotation);
    EXPECT_TRUE(reopened.count(pressed));
    EXPECT_TRUE(OnScreen(GuiScreenRect(WheelButton(pressed, 3))));
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, ColourWheel,
                         // A phone's and a landscape tablet's shapes, at a quarter of the pixels.
                         ::testing::Values(WheelScreen{"Phone16x9", 540, 960},
                                           WheelScreen{"Landscape16x10", 640, 400}),
                         [](const ::testing::TestParamInfo<WheelScreen>& info) {
                             return std::string(info.param.name);
                         });

// ---- Whatever the player does, the wheel's open flag and what it shows agree ----

// Settled (not unfolding or folding), an open wheel shows its arms where its turn puts them,
// only in the stamp menu; a closed one has them all folded.
void ExpectWheelAgrees(const std::string& after) {
    SCOPED_TRACE(after);
    if (Wheel::isOpening || Wheel::isClosing) return;
    if (Wheel::isOpen) {
        EXPECT_EQ(tiko::Game::menuState, tiko::MenuState::Stamps);
        ExpectOpenAt(Wheel::rotation);
    } else {
        ExpectAllFolded();
    }
}

// Touches that come while the wheel is still unfolding or folding.
struct Touch {
    enum Kind { Pivot, Tab, Spin, Wait } kind;
    const char* tab = nullptr;
    float seconds = 0;
};

struct Sequence {
    const char* what;
    std::vector<Touch> touches;
    bool openAfter;
    tiko::MenuState menuAfter;
};

void Play(tiko::test::TestWorld& world, const Touch& t) {
    switch (t.kind) {
        case Touch::Pivot:
            world.Tap("WheelPivotButton");
            break;
        case Touch::Tab:
            world.Tap(t.tab);
            break;
        case Touch::Wait:
            world.Seconds(t.seconds);
            break;
        case Touch::Spin: {
            const Vector2 from = GuiScreenPoint(WheelButton(15, 2));
            world.Drag(from, from + Vector2(0, 60), 0.1f);
            break;
        }
    }
}

TEST(ColourWheel, TouchesWhileItUnfoldsOrFoldsLeaveItAsTheControllerThinks) {
    Device phone;  // a small one: the layout follows the screen's shape, not its pixels
    phone.width = 540;
    phone.height = 960;
    phone.dpi = StandInDpi(phone.width, phone.height);
    HeadInPaintMenu editor(phone, 3);
    ASSERT_TRUE(editor.ready);
    auto& world = editor.world();
    using M = tiko::MenuState;
    const Touch pivot{Touch::Pivot}, soon{Touch::Wait, nullptr, 0.1f},
        later{Touch::Wait, nullptr, 0.6f};
    const Sequence sequences[] = {
        {"folded again while it unfolds", {pivot, soon, pivot}, false, M::Stamps},
        {"the paint tab while it unfolds",
         {pivot, soon, {Touch::Tab, "Button_Paint"}},
         false,
         M::Paint},
        {"back to the whole character while it unfolds",
         {pivot, soon, {Touch::Tab, "Button_Back"}},
         false,
         M::None},
        {"opened again while it folds", {pivot, later, pivot, soon, pivot}, false, M::Stamps},
        {"and then once more", {pivot, later, pivot, later, pivot}, true, M::Stamps},
        {"the face-part tab while it spins",
         {pivot, later, {Touch::Spin}, {Touch::Tab, "Button_Faceparts"}},
         false,
         M::Faceparts},
    };
    for (const Sequence& seq : sequences) {
        SCOPED_TRACE(seq.what);
        // Each starts from the head in the stamp menu with the wheel folded.
        if (!IsZoomed(tiko::Game::gameState)) {
            world.Tap(tiko::test::EditorScene::PointOnCollider("HeadCollider"));
            world.Seconds(1.5f);
        }
        if (tiko::Game::menuState != M::Stamps) editor.OpenMenu("Button_Stamps");
        if (Wheel::isOpen) world.Tap("WheelPivotButton");
        world.Seconds(0.6f);
        ASSERT_EQ(tiko::Game::menuState, M::Stamps);
        ASSERT_FALSE(Wheel::isOpen);

        for (const Touch& t : seq.touches) Play(world, t);
        world.Seconds(1.5f);
        EXPECT_FALSE(Wheel::isOpening || Wheel::isClosing);
        EXPECT_EQ(Wheel::isOpen, seq.openAfter);
        EXPECT_EQ(tiko::Game::menuState, seq.menuAfter);
        ExpectWheelAgrees("after the touches");
    }
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

TEST(ColourWheel, OpenFlagAndArmsAgreeAfterAnySequenceOfTapsDragsAndMenuSwitches) {
    Device phone;  // a small one: the layout follows the screen's shape, not its pixels
    phone.width = 540;
    phone.height = 960;
    phone.dpi = StandInDpi(phone.width, phone.height);
    HeadInPaintMenu editor(phone, 0);  // the first visits open the wheel by themselves
    ASSERT_TRUE(editor.ready);
    auto& world = editor.world();
    std::mt19937 random(15);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const float waits[] = {0.02f, 0.1f, 0.25f, 0.5f, 1.2f};
    // The stamp tab twice: the wheel lives in the stamp menu.
    const char* tabs[] = {"Button_Paint", "Button_Stamps", "Button_Stamps", "Button_Faceparts"};
    // How often each kind of touch comes: the pivot, a tab, a spin, a colour, out and in.
    std::discrete_distribution<int> kinds({3, 3, 2, 1, 1});

    int opened = 0, closed = 0, spun = 0;
    for (int step = 0; step < 80; ++step) {
        std::string what;
        const bool wasOpen = Wheel::isOpen;
        switch (kinds(random)) {
            case 0:
                what = "tap the wheel's pivot";
                if (tiko::Game::menuState == tiko::MenuState::Stamps) world.Tap("WheelPivotButton");
                break;
            case 1: {
                const char* tab = tabs[pick(4)];
                what = std::string("tap ") + tab;
                if (IsZoomed(tiko::Game::gameState)) world.Tap(tab);
                break;
            }
            case 2: {
                what = "spin the wheel";
                if (!Wheel::isOpen) break;
                const int arm = ReachableArm(UnfoldedArms(Wheel::rotation), 2, -1);
                if (arm < 0) break;
                const Vector2 from = GuiScreenPoint(WheelButton(arm, 2));
                const float dy =
                    (pick(2) ? 1.0f : -1.0f) * (80.0f + 40.0f * static_cast<float>(pick(6)));
                world.Drag(from, from + Vector2(0, dy), 0.1f + 0.1f * static_cast<float>(pick(3)));
                ++spun;
                break;
            }
            case 3: {
                what = "tap a colour of the wheel";
                if (!Wheel::isOpen) break;
                const int button = 1 + pick(3);
                const int arm = ReachableArm(UnfoldedArms(Wheel::rotation), button, -1);
                if (arm >= 0) world.Tap(GuiScreenPoint(WheelButton(arm, button)));
                break;
            }
            case 4:
                what = "back to the whole character and onto the head again";
                if (IsZoomed(tiko::Game::gameState)) {
                    world.Tap("Button_Back");
                    world.Seconds(waits[pick(5)]);
                }
                world.Tap(tiko::test::EditorScene::PointOnCollider("HeadCollider"));
                break;
        }
        if (!wasOpen && Wheel::isOpen) ++opened;
        if (wasOpen && !Wheel::isOpen) ++closed;
        world.Seconds(waits[pick(5)]);
        ExpectWheelAgrees("step " + std::to_string(step) + ": " + what);
    }
    world.Seconds(2.0f);
    EXPECT_FALSE(Wheel::isOpening);
    EXPECT_FALSE(Wheel::isClosing);
    ExpectWheelAgrees("at the end");
    // The sequence did what it is for.
    EXPECT_GT(opened, 2);
    EXPECT_GT(closed, 2);
    EXPECT_GT(spun, 0);
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace colour_test
