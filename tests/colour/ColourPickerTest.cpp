#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/PlayerLoop.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gui/UIDraggablePanel.h"
#include "src/colour/ColorPickerMain.h"
#include "src/paint/LinePaint.h"
#include "src/scenes/ColourControls.h"
#include "tests/colour/ColourScene.h"

namespace colour_test {
namespace {

using tiko::ColorPickerMain;
using tiko::ColourControls;
using tiko::test::Device;
using tiko::test::GuiScreenPoint;
using tiko::test::GuiScreenRect;
using tiko::test::PlayGesture;

constexpr float kPoppedScale = 280.0f;

Device Screen(int w, int h) {
    Device d;
    d.width = w;
    d.height = h;
    d.dpi = StandInDpi(w, h);
    return d;
}

GameObject* Draggable() {
    return GameObject::Find("Panel_DraggableColorPicker");
}

enum class Gesture { Tap, LongPress };

struct Pick {
    const char* what;
    Gesture gesture;
    int arm, button;
    bool whiteMark;
    bool popsIn;
};

// Touches a button the way `pick` says, watching the check mark on every frame: returns the
// smallest scale its mark had from the touch on until it settled.
float TouchAndWatchMark(tiko::test::TestWorld& world, const Pick& pick, GameObject* button) {
    const Vector2 at = GuiScreenPoint(button);
    auto frames = pick.gesture == Gesture::Tap
                      ? engine::GestureScript::Tap(at)
                      : engine::GestureScript::Press(at, 0.8f, world.frameTime());
    const char* markName = pick.whiteMark ? "Check_White" : "Check_Black";
    float smallest = 1e9f;
    auto watch = [&] {
        GameObject* mark = GameObject::Find(markName);
        if (mark && mark->transform()->parent() == button->transform())
            smallest = std::min(smallest, mark->transform()->localScale().x);
    };
    PlayGesture(world, frames, watch);
    for (int i = 0; i < 30; ++i) {
        world.Frames(1);
        watch();
    }
    return smallest;
}

// Taps and long presses choose the brush colour and mark the choice; the mark is white on dark
// colours and black on light ones, and choosing the same button again leaves it be.
TEST(ColourPicker, TapsAndLongPressesChooseTheBrushColourAndMarkIt) {
    HeadInPaintMenu editor(Screen(540, 960));  // a phone's shape; the pixels do not matter here
    ASSERT_TRUE(editor.ready);
    auto& world = editor.world();
    tiko::UserInteraction* ui = Controller();
    ASSERT_NE(ui, nullptr);

    // The editor opens with the full colour of arm 6 chosen and marked.
    ASSERT_EQ(ColorPickerMain::selectedColorObj.get(), PickerButton(6, 2));
    ASSERT_NE(ColorPickerMain::checkMarkBlack.get(), nullptr);
    EXPECT_EQ(ColorPickerMain::checkMarkBlack->transform()->parent(),
              PickerButton(6, 2)->transform());

    const Pick picks[] = {
        {"tap a light colour", Gesture::Tap, 5, 1, false, true},
        {"tap the same button again", Gesture::Tap, 5, 1, false, false},
        {"long press a deep colour", Gesture::LongPress, 7, 3, false, true},
        {"long press it again", Gesture::LongPress, 7, 3, false, false},
        {"tap black", Gesture::Tap, 0, 3, true, true},
        {"tap black again", Gesture::Tap, 0, 3, true, false},
        {"long press white", Gesture::LongPress, 0, 1, false, true},
        {"tap the last arm's full colour", Gesture::Tap, 19, 2, false, true},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.what);
        GameObject* button = PickerButton(pick.arm, pick.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(ScrollUntilVisible(world, button));

        const float smallest = TouchAndWatchMark(world, pick, button);

        const engine::Color32 expected = ColourControls::ButtonColour(pick.arm, pick.button);
        // Every body part's brush paints with it.
        for (const char* part : {"HeadCollider", "BodyCollider", "ArmLCollider", "ArmRCollider",
                                 "LegLCollider", "LegRCollider"}) {
            GameObject* collider = GameObject::Find(part);
            auto* brush = collider ? collider->GetComponent<tiko::LinePaint>() : nullptr;
            ASSERT_NE(brush, nullptr) << part;
            EXPECT_EQ(brush->color, expected) << part;
        }
        EXPECT_EQ(ColorPickerMain::selectedArm, pick.arm);
        EXPECT_EQ(ColorPickerMain::selectedColorObj.get(), button);

        GameObject* shown = pick.whiteMark ? ColorPickerMain::checkMarkWhite.get()
                                           : ColorPickerMain::checkMarkBlack.get();
        GameObject* other = pick.whiteMark ? ColorPickerMain::checkMarkBlack.get()
                                           : ColorPickerMain::checkMarkWhite.get();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy());
        EXPECT_FALSE(other->activeSelf());
        EXPECT_EQ(shown->transform()->parent(), button->transform());
        // It sits on the middle of the button at its full size.
        const Vector2 markAt = GuiScreenPoint(shown), buttonAt = GuiScreenPoint(button);
        EXPECT_NEAR(markAt.x, buttonAt.x, 1.0f);
        EXPECT_NEAR(markAt.y, buttonAt.y, 1.0f);
        EXPECT_NEAR(shown->transform()->localScale().x, kPoppedScale, 0.01f);
        if (pick.popsIn)
            EXPECT_LT(smallest, 0.5f * kPoppedScale) << "the mark did not pop in";
        else
            EXPECT_NEAR(smallest, kPoppedScale, 0.01f) << "the mark popped in again";
    }
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

// ---- The strip comes up with the selected arm in view ----

struct CentreCase {
    const char* name;
    int width, height;
    // Where the strip's clip centre goes, less the clip centre the controller gave it at the
    // start (plus the picker's 20): for an arm at the strip's start, one in its middle and one
    // at its end.
    float start, middle, end;
    bool middleIsCentred;  // the middle arm stands in the middle of the screen
};

void PrintTo(const CentreCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kStartArm = 1, kMiddleArm = 9, kEndArm = 18;

class CentredStrip : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredStrip, PaintMenuComesUpWithTheSelectedArmInView) {
    const CentreCase c = GetParam();
    HeadInPaintMenu editor(Screen(c.width, c.height));
    ASSERT_TRUE(editor.ready);
    auto& world = editor.world();
    const float screenWidthGui =
        2048.0f * static_cast<float>(c.width) / static_cast<float>(c.height);
    // The controller fits the strip's clip to the screen, centred at half its width less 233.
    EXPECT_NEAR(ColorPickerMain::orgClippingCenterX, 0.5f * screenWidthGui - 233.0f + 20.0f, 0.01f);

    // Where the strip is put the moment the paint menu comes up, before the toolkit's spring.
    float placedCentre = NAN;
    bool wasPaint = true;
    const int hook = engine::PlayerLoop::AddHook(engine::FramePhase::Tweens, [&] {
        const bool isPaint = tiko::Game::menuState == tiko::MenuState::Paint;
        if (isPaint && !wasPaint)
            if (auto* panel = Draggable()->GetComponent<engine::UIPanel>())
                placedCentre = panel->clipCenter().x;
        wasPaint = isPaint;
    });

    const struct {
        int arm;
        float expected;
    } arms[] = {{kStartArm, c.start}, {kMiddleArm, c.middle}, {kEndArm, c.end}};
    for (const auto& a : arms) {
        SCOPED_TRACE(testing::Message() << "arm " << a.arm);
        GameObject* button = PickerButton(a.arm, 2);
        ASSERT_TRUE(ScrollUntilVisible(world, button));
        world.Tap(GuiScreenPoint(button));
        ASSERT_EQ(ColorPickerMain::selectedArm, a.arm);
        // Scrolled far off, then away to the stamps and back: the strip is put in place again.
        const float w = static_cast<float>(c.width), y = GuiScreenPoint(button).y;
        const float away = a.arm < kMiddleArm ? -0.45f : 0.45f;
        for (int i = 0; i < 2; ++i)
            world.Drag({(0.5f - away) * w, y}, {(0.5f + away) * w, y}, 0.15f);
        editor.OpenMenu("Button_Stamps");
        placedCentre = NAN;
        editor.OpenMenu("Button_Paint");
        ASSERT_EQ(tiko::Game::menuState, tiko::MenuState::Paint);
        EXPECT_NEAR(placedCentre - ColorPickerMain::orgClippingCenterX, a.expected, 0.01f);
        world.Seconds(1.0f);  // the paper is up, any spring has settled

        // What the player sees: the chosen colour whole on the screen, and no bare paper beside
        // the strip's ends.
        EXPECT_TRUE(OnScreen(GuiScreenRect(button)))
            << GuiScreenRect(button).xMin() << " .. " << GuiScreenRect(button).xMax();
        const float first = GuiScreenRect(PickerButton(0, 2)).xMin();
        const float last = GuiScreenRect(PickerButton(19, 2)).xMax();
        if (a.arm == kStartArm) {
            EXPECT_GT(first, 0.0f);
            EXPECT_LT(first, 0.1f * w);
        }
        if (a.arm == kEndArm) {
            EXPECT_LT(last, w);
            EXPECT_GT(last, 0.9f * w);
        }
        if (a.arm == kMiddleArm && c.middleIsCentred) {
            EXPECT_NEAR(GuiScreenPoint(button).x, 0.5f * w, 0.05f * w);
        }
    }
    engine::PlayerLoop::RemoveHook(hook);
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

// Arm 6 on a 16:9 phone sits at 230 + the start centre + 690: the base of 230 and three arms
// past the third. The others follow from the same rules.
INSTANTIATE_TEST_SUITE_P(
    Screens, CentredStrip,
    // The screens' shapes, at a quarter of their pixels.
    ::testing::Values(
        CentreCase{"Phone16x9", 540, 960, 0, 230 + 6 * 230, 2 * 230 - 2 * 230 + 15 * 230, true},
        CentreCase{"Phone3x2", 640, 960, 0, 115 + 6 * 230, 2 * 115 - 2 * 230 + 15 * 230, true},
        CentreCase{"Tablet4x3", 768, 1024, 0, 6 * 230, -2 * 230 + 56 + 15 * 230, true},
        CentreCase{"Landscape16x10", 640, 400, 0, 6 * 230, -2 * 230 + 56 + 15 * 230, false}),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace colour_test
