#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/physics/Collider.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/shared/Game.h"
#include "src/shared/Layers.h"
#include "tests/support/GuiTouches.h"
#include "tests/support/SceneFixture.h"

namespace scene_test {
namespace {

using engine::GameObject;
using tiko::test::Device;
using tiko::test::SceneFixture;

// Screens as they come: a 5.5-inch phone, a 9.7-inch tablet upright, a 10-inch tablet lying.
struct TouchCase {
    const char* screen;
    int width, height;
    float dpi;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " at " << c.dpi << " dpi";
}

class TouchTargets : public SceneFixture, public ::testing::WithParamInterface<TouchCase> {};

constexpr float kMinMillimetres = 9.0f;

// Every touch target shown now (an enabled collider of an active object on the GUI's layers,
// its middle on the screen) whose shorter side is under 9 mm: "name (w x h mm)".
std::set<std::string> TooSmall(const char* when) {
    std::set<std::string> small;
    const float mmPerPixel = 25.4f / engine::Screen::dpi();
    const int layers = (1 << tiko::Layers::kGui) | (1 << tiko::Layers::kDraggableMenuItems) |
                       (1 << tiko::Layers::kTappableMenuItems);
    for (engine::Collider* c : engine::Collider::all()) {
        GameObject* g = c->gameObject();
        if (!c->enabled() || !g->activeInHierarchy() || !(layers & (1 << g->layer()))) continue;
        const engine::Rect r = tiko::test::GuiScreenRect(g);
        const engine::Vector2 mid = r.center();
        if (mid.x < 0 || mid.y < 0 || mid.x > static_cast<float>(engine::Screen::width()) ||
            mid.y > static_cast<float>(engine::Screen::height()))
            continue;
        const float w = r.width * mmPerPixel, h = r.height * mmPerPixel;
        if (std::min(w, h) < kMinMillimetres - 0.05f)
            small.insert(std::string(when) + ": " + g->name() + " (" +
                         std::to_string(w).substr(0, 4) + " x " + std::to_string(h).substr(0, 4) +
                         " mm)");
    }
    return small;
}

void Expect(const std::set<std::string>& small) {
    for (const std::string& s : small) ADD_FAILURE() << s;
}

// Whole character, each tool menu and the colour wheel open: every target takes a small finger.
TEST_P(TouchTargets, EveryTargetIsAtLeastNineMillimetres) {
    const TouchCase c = GetParam();
    Device device;
    device.width = c.width;
    device.height = c.height;
    device.dpi = c.dpi;
    ASSERT_TRUE(OpenEditor(device));
    ASSERT_TRUE(SkipArrival());
    world().Seconds(0.5f);
    Expect(TooSmall("whole character"));
    world().Tap(PointOnCollider("HeadCollider"));
    world().Seconds(1.8f);
    ASSERT_EQ(tiko::Game::menuState, tiko::MenuState::Paint);
    Expect(TooSmall("paint"));
    world().Tap("Button_Stamps");
    world().Seconds(1.2f);
    if (!tiko::ColorSelectWheelMain::isOpen) {
        world().Tap("WheelPivotButton");
        world().Seconds(1.0f);
    }
    ASSERT_TRUE(tiko::ColorSelectWheelMain::isOpen);
    Expect(TooSmall("stamps, wheel open"));
    // A colour from the open wheel still takes a tap.
    world().Tap("WheelButton_2");
    world().Tap("WheelPivotButton");
    world().Seconds(1.0f);
    world().Tap("Button_Faceparts");
    world().Seconds(1.2f);
    ASSERT_EQ(tiko::Game::menuState, tiko::MenuState::Faceparts);
    Expect(TooSmall("face parts"));
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchTargets,
                         ::testing::Values(TouchCase{"Phone", 1080, 1920, 401},
                                           TouchCase{"Tablet", 1536, 2048, 264},
                                           TouchCase{"Landscape", 1280, 800, 151}),
                         [](const ::testing::TestParamInfo<TouchCase>& info) {
                             return std::string(info.param.screen);
                         });

// Where the upright layout already meets the mark, it stays as it was: the tablet's colour
// picker keeps its buttons' size.
TEST_F(TouchTargets, TheUprightTabletKeepsItsColourPicker) {
    Device device;
    device.width = 1536;
    device.height = 2048;
    device.dpi = 264;
    ASSERT_TRUE(OpenEditor(device));
    ASSERT_TRUE(SkipArrival());
    engine::Transform* arm = FindAnywhere("ColorArm_6");
    ASSERT_NE(arm, nullptr);
    engine::Transform* button = arm->Find("ColorPickerButton_1");
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(button->localPosition().y, 100.0f);
}

}  // namespace
}  // namespace scene_test
