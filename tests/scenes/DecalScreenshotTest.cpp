#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/paint/FaceStamps.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"

namespace scene_test {
namespace {

using engine::GameObject;
using engine::Vector2;
using tiko::Game;
using tiko::GameState;
using tiko::MenuState;
using tiko::test::Device;
using tiko::test::TestWorld;

struct Screen {
    const char* name;
    int width, height;
};

// Scrolls a tray with slow flat drags until its button is well inside the screen.
bool BringIntoView(TestWorld& world, const std::string& button) {
    const float middle = static_cast<float>(engine::Screen::width()) / 2;
    for (int tries = 0; tries < 12; ++tries) {
        Vector2 p = world.PointOf(button);
        const float off = p.x - middle;
        if (std::fabs(off) < middle * 0.75f) return true;
        // Half the way: the tray's momentum carries it on.
        const float step = std::clamp(off * 0.5f, -middle, middle);
        const Vector2 from(middle + step * 0.5f, p.y), to(middle - step * 0.5f, p.y);
        world.Drag(from, to, 1.5f);
        world.Seconds(1.5f);
    }
    return false;
}

class DecalScreenshots : public ::testing::TestWithParam<Screen> {};

// The decorated character as a parent would see it: the stamp tray open, a whole face on the
// head, and three stamps of different sizes and turns on the body, one across its back seam.
TEST_P(DecalScreenshots, AFaceOnTheHeadAndStampsOnTheBody) {
    const Screen screen = GetParam();
    Device device;
    device.width = screen.width;
    device.height = screen.height;
    tiko::test::EditorScene scene(device);
    ASSERT_TRUE(scene.SkipArrival());
    TestWorld& world = scene.world;
    const auto dir = TestWorld::ScreenshotDir() / "decals";
    const std::string prefix = std::string(screen.name) + "_";
    auto lift = [&](Vector2 on, float by) { return on - Vector2(0, by); };

    // The face: two eyes, two eyebrows, a nose, a mouth.
    world.Tap(tiko::test::EditorScene::PointOnCollider("HeadCollider"));
    world.Seconds(1.5f);
    ASSERT_EQ(Game::gameState, GameState::ZoomedInHead);
    world.Tap("Button_Faceparts");
    world.Seconds(1.0f);
    ASSERT_EQ(Game::menuState, MenuState::Faceparts);
    const struct {
        const char* part;
        Vector2 at;
        bool mirrorFirst;
    } face[] = {
        {"Eye_6", {-0.3f, 0.15f}, false},     {"Eye_6", {0.3f, 0.15f}, true},
        {"Eyebrow_2", {-0.32f, 0.5f}, false}, {"Eyebrow_2", {0.32f, 0.5f}, true},
        {"Nose_3", {0, -0.1f}, false},        {"Mouth_4", {0, -0.42f}, false},
    };
    for (const auto& f : face) {
        ASSERT_TRUE(BringIntoView(world, f.part)) << f.part;
        const bool mirrored = GameObject::Find(f.part)->transform()->localScale().x < 0;
        if (mirrored != f.mirrorFirst) {
            world.Tap(f.part);
            world.Seconds(0.4f);
        }
        world.Drag(world.PointOf(f.part),
                   lift(tiko::test::EditorScene::PointOnCollider("HeadCollider", f.at), 80), 0.6f);
        world.Seconds(0.3f);
    }
    EXPECT_EQ(tiko::FaceStamps::faceStamps.size(), 6u);
    world.Seconds(0.5f);
    EXPECT_TRUE(world.Screenshot(dir / (prefix + "HeadWithAFace.png")));

    // The stamp tray, open on the body.
    world.Key(engine::KeyCode::Back);
    world.Seconds(1.5f);
    world.Tap(tiko::test::EditorScene::PointOnCollider("BodyCollider"));
    world.Seconds(1.5f);
    ASSERT_EQ(Game::gameState, GameState::ZoomedInBody);
    world.Tap("Button_Stamps");
    world.Seconds(1.0f);
    ASSERT_EQ(Game::menuState, MenuState::Stamps);
    EXPECT_TRUE(world.Screenshot(dir / (prefix + "StampTrayOpen.png")));
    // An open colour wheel lies over the tray's first stamps: the child folds it first.
    if (tiko::ColorSelectWheelMain::isOpen) {
        world.Tap("WheelPivotButton");
        world.Seconds(1.0f);
    }

    // Three stamps: one small and turned, one as it comes, one pinched large.
    const struct {
        const char* button;
        Vector2 at;
        float pinch, twist;
    } stamps[] = {
        {"StampButton_2", {-0.45f, 0.35f}, -400, 50},
        {"StampButton_4", {0.4f, 0.1f}, 0, 0},
        {"StampButton_5", {-0.05f, -0.35f}, 500, -30},
    };
    for (const auto& st : stamps) {
        const Vector2 on = tiko::test::EditorScene::PointOnCollider("BodyCollider", st.at);
        world.Drag(world.PointOf(st.button), lift(on, 120), 0.6f);
        if (st.pinch != 0) world.Pinch(on, st.pinch);
        if (st.twist != 0) world.Twist(on, st.twist);
        world.Seconds(0.3f);
    }
    world.Seconds(0.5f);
    EXPECT_TRUE(world.Screenshot(dir / (prefix + "BodyWithThreeStamps.png")));

    // From behind: a stamp across the back seam.
    engine::Transform* character = GameObject::Find("Character")->transform();
    character->SetLocalRotation(character->localRotation() * engine::Quat::Euler({0, 180, 0}));
    world.Frames(1);
    const Vector2 back = tiko::test::EditorScene::PointOnCollider("BodyCollider", {0.01f, 0.0f});
    world.Drag(world.PointOf("StampButton_3"), lift(back, 120), 0.6f);
    world.Seconds(0.5f);
    EXPECT_TRUE(world.Screenshot(dir / (prefix + "BodyStampAcrossTheBackSeam.png")));
    for (const std::string& e : world.errors()) ADD_FAILURE() << screen.name << ": " << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, DecalScreenshots,
                         ::testing::Values(Screen{"Phone1080x1920", 1080, 1920},
                                           Screen{"Tablet1536x2048", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scene_test
