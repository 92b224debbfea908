#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UISprite.h"
#include "engine/math/Rect.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/shared/Game.h"
#include "tests/support/GuiTouches.h"
#include "tests/support/SceneFixture.h"

namespace scene_test {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using tiko::Game;
using tiko::MenuState;
using tiko::test::Device;
using tiko::test::SceneFixture;

struct TrayEndsCase {
    const char* screen;
    int width, height;
};

void PrintTo(const TrayEndsCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class TrayEnds : public SceneFixture, public ::testing::WithParamInterface<TrayEndsCase> {};

struct Tray {
    const char* tab;   // the menu's tab button
    const char* menu;  // its panel, holding the paper and the tray
    const char* tray;  // the scrolling panel of items
    const char* last;  // its last item
    MenuState state;
};

// The paper's frame on the screen, in pixels: the paper's drawn rectangle. Its line lies in the
// outer 16 / 1024 of the paper at each end.
engine::Rect PaperOnScreen(const char* menu) {
    engine::Transform* paper = GameObject::Find(menu)->transform()->Find("Paper");
    auto* sprite = paper ? paper->gameObject()->GetComponent<engine::UISprite>() : nullptr;
    if (!sprite) return {};
    const engine::Bounds b = sprite->LocalBounds();
    const Vector2 a = tiko::test::GuiScreenPoint(paper->TransformPoint(b.min()));
    const Vector2 c = tiko::test::GuiScreenPoint(paper->TransformPoint(b.max()));
    return engine::Rect::MinMaxRect(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x),
                                    std::max(a.y, c.y));
}

// Pixels beside the paper and on its frame's line, level with the paper, that the tray's
// items change: the screen with the tray and without it, compared.
int DrawnPastTheFrame(tiko::test::TestWorld& world, const Tray& t) {
    const engine::Rect paper = PaperOnScreen(t.menu);
    const float line = paper.width * 16.0f / 1024.0f;
    int w = 0, h = 0;
    const std::vector<Color32> with = world.ReadScreen(w, h);
    GameObject* tray = GameObject::Find(t.tray);
    tray->SetActive(false);
    const std::vector<Color32> without = world.ReadScreen(w, h);
    tray->SetActive(true);
    int changed = 0;
    const int rowFrom = std::max(0, static_cast<int>(paper.yMin()));
    const int rowTo = std::min(h - 1, static_cast<int>(paper.yMax()));
    for (int y = rowFrom; y <= rowTo; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            if (fx > paper.xMin() + line && fx < paper.xMax() - line) continue;
            const Color32 a = with[static_cast<size_t>(y * w + x)],
                          b = without[static_cast<size_t>(y * w + x)];
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
    return changed;
}

// Every tray keeps its items inside its paper's frame, at its start and scrolled to its end.
TEST_P(TrayEnds, ItemsStayInsideTheFrameAtBothEnds) {
    const TrayEndsCase c = GetParam();
    Device device;
    device.width = c.width;
    device.height = c.height;
    ASSERT_TRUE(OpenEditor(device));
    ASSERT_TRUE(SkipArrival());
    world().Tap(PointOnCollider("HeadCollider"));
    world().Seconds(1.8f);
    const Tray trays[] = {
        {"Button_Paint", "Panel_ColorPicker", "Panel_DraggableColorPicker", "ColorArm_19",
         MenuState::Paint},
        {"Button_Stamps", "Panel_Stamps", "Panel_DraggableStamps", "StampButton_80",
         MenuState::Stamps},
        {"Button_Faceparts", "Panel_FaceStamps", "Panel_DraggableFaceStamps", "Nose_11",
         MenuState::Faceparts},
    };
    for (const Tray& t : trays) {
        SCOPED_TRACE(t.tray);
        if (Game::menuState != t.state) {
            world().Tap(t.tab);
            world().Seconds(1.0f);
        }
        // Open, the wheel's arms lie over the stamp tray.
        if (tiko::ColorSelectWheelMain::isOpen) {
            world().Tap("WheelPivotButton");
            world().Seconds(1.0f);
        }
        ASSERT_EQ(Game::menuState, t.state);
        EXPECT_EQ(DrawnPastTheFrame(world(), t), 0) << "at the start";

        // Quick swipes to the left until the tray goes no further, then its spring settles.
        engine::Transform* tray = GameObject::Find(t.tray)->transform();
        const Vector2 from = world().PointOf(t.menu, {0.3f * static_cast<float>(c.width), 0});
        float last = tray->localPosition().x;
        for (int i = 0; i < 40; ++i) {
            world().Drag(from, from - Vector2(0.6f * static_cast<float>(c.width), 0), 0.1f);
            world().Seconds(0.3f);
            const float x = tray->localPosition().x;
            if (std::fabs(x - last) < 1.0f) break;
            last = x;
        }
        world().Seconds(1.5f);
        const float lastItem = tiko::test::GuiScreenPoint(GameObject::Find(t.last)).x;
        const engine::Rect paper = PaperOnScreen(t.menu);
        ASSERT_LT(lastItem, paper.xMax()) << "scrolled to its last item";
        EXPECT_GT(lastItem, paper.xMax() - 0.25f * paper.width);
        EXPECT_EQ(DrawnPastTheFrame(world(), t), 0) << "at the end";
    }
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Screens, TrayEnds,
                         ::testing::Values(TrayEndsCase{"Phone", 1080, 1920},
                                           TrayEndsCase{"Tablet", 1536, 2048},
                                           TrayEndsCase{"Landscape", 1280, 800}),
                         [](const ::testing::TestParamInfo<TrayEndsCase>& info) {
                             return std::string(info.param.screen);
                         });

}  // namespace
}  // namespace scene_test
