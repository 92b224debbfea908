/*
 * Takes pictures of the editor with the whole character and in each zoom, on three screen sizes,
 * and saves them as PNG files named after the screen and the state. The pictures are not compared
 * with anything here; the test checks that each one was written, that the game was in the expected
 * state and that the world reported no errors. Every zoom starts from the whole character and
 * returns to it, because the next tap aims at a collider in that view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "src/shared/Game.h"
#include "tests/support/SceneFixture.h"

namespace scene_test {
namespace {

using tiko::GameState;
using tiko::test::Device;
using tiko::test::SceneFixture;
using tiko::test::TestWorld;

struct Screen {
    const char* name;
    int width, height;
};

// Every zoom state as a player reaches it, photographed on each screen the game is laid out for.
class EditorScreenshots : public SceneFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(EditorScreenshots, WholeCharacterAndEveryZoom) {
    const Screen screen = GetParam();
    Device device;
    device.width = screen.width;
    device.height = screen.height;
    ASSERT_TRUE(OpenEditor(device));
    ASSERT_TRUE(SkipArrival());
    TestWorld& world = this->world();
    world.Seconds(0.6f);  // the buttons finish fading in
    const auto dir = TestWorld::ScreenshotDir() / "editor";
    // ASSERT here, unlike in the loop: if the first picture cannot be written, there is no point
    // in going on.
    ASSERT_TRUE(world.Screenshot(dir / (std::string(screen.name) + "_EditCharacter.png")));

    const struct {
        const char* collider;
        engine::Vector2 at;
        GameState state;
        const char* file;
    } zooms[] = {
        {"HeadCollider", {0, 0}, GameState::ZoomedInHead, "ZoomedInHead"},
        {"BodyCollider", {0, 0}, GameState::ZoomedInBody, "ZoomedInBody"},
        {"LegLCollider", {0, -0.6f}, GameState::ZoomedInLegs, "ZoomedInLegs"},
        {"ArmLCollider", {0.7f, -0.6f}, GameState::ZoomedInLeftArm, "ZoomedInLeftArm"},
        {"ArmRCollider", {-0.7f, -0.6f}, GameState::ZoomedInRightArm, "ZoomedInRightArm"},
    };
    // Each wait of 1.5 s lets the camera come to rest, both for the picture and for the next tap.
    for (const auto& zoom : zooms) {
        world.Tap(PointOnCollider(zoom.collider, zoom.at));
        world.Seconds(1.5f);
        EXPECT_EQ(tiko::Game::gameState, zoom.state) << screen.name << " " << zoom.collider;
        EXPECT_TRUE(world.Screenshot(dir / (std::string(screen.name) + "_" + zoom.file + ".png")));
        world.Key(engine::KeyCode::Back);
        world.Seconds(1.5f);
        EXPECT_EQ(tiko::Game::gameState, GameState::EditCharacter);
    }
    // Errors are gathered over the whole run and reported one by one, each with its screen.
    for (const std::string& e : world.errors()) ADD_FAILURE() << screen.name << ": " << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorScreenshots,
                         ::testing::Values(Screen{"Phone1080x1920", 1080, 1920},
                                           Screen{"Tablet1536x2048", 1536, 2048},
                                           Screen{"Tablet1280x800", 1280, 800}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scene_test
