#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gestures/GestureScript.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/UIDraggablePanel.h"
#include "engine/gui/UISprite.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/StampPaint.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"

namespace scene_test {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using tiko::Game;
using tiko::GameState;
using tiko::MenuState;
using tiko::StampPaint;
using tiko::test::Device;
using tiko::test::TestWorld;

tiko::UserInteraction* Controller() {
    return GameObject::Find("UI")->GetComponent<tiko::UserInteraction>();
}
StampPaint* Current() {
    return Controller()->currentStamp->GetComponent<StampPaint>();
}

// Texels of the head's stamp surface that hold something.
int PressedTexels(const std::vector<Color32>& t) {
    int n = 0;
    for (const Color32& c : t) n += c.a > 0;
    return n;
}
std::vector<Color32> HeadSurface() {
    return TestWorld::ReadBack(tiko::SetupCharacterTextures::StampSurfaceOf("Head").get());
}

// The editor zoomed on the head with the stamp tray open.
struct StampScene {
    tiko::test::EditorScene scene{Device{}};
    TestWorld& world = scene.world;
    bool ready = false;
    StampScene() {
        if (!scene.SkipArrival()) return;
        world.Tap(tiko::test::EditorScene::PointOnCollider("HeadCollider"));
        world.Seconds(1.5f);
        world.Tap("Button_Stamps");
        world.Seconds(1.0f);
        // The colour wheel may have opened with the stamps; open, its arms lie over the tray.
        if (tiko::ColorSelectWheelMain::isOpen) {
            world.Tap("WheelPivotButton");
            world.Seconds(1.0f);
        }
        ready = Game::gameState == GameState::ZoomedInHead &&
                Game::menuState == MenuState::Stamps && !tiko::ColorSelectWheelMain::isOpen;
    }
    // Where the finger goes so that the stamp, held above it, lands at `on`.
    static Vector2 Below(Vector2 on) { return on - Vector2(0, 120); }
    Vector2 Head(Vector2 at = {0, 0}) const {
        return tiko::test::EditorScene::PointOnCollider("HeadCollider", at);
    }
    // Beside the head on the right, reached by a drag that leaves the tray steeply enough to
    // take the stamp.
    static Vector2 Air() { return {1040, 900}; }
    static bool OverTheHead(Vector2 finger) {
        engine::Vector2 held = finger + Vector2(0, 120);
        engine::Ray ray = engine::Camera::main()->ScreenPointToRay({held.x, held.y, 0});
        return engine::Physics::Raycast(ray, 10, 1 << 11);
    }
    void PullOnto(const std::string& button, Vector2 on) {
        world.Drag(world.PointOf(button), Below(on), 0.6f);
    }
};

TEST(StampScene, AStampPulledOntoTheHeadIsPressedPinchedTwistedAndPressedAgain) {
    StampScene s;
    ASSERT_TRUE(s.ready);
    const Vector2 spot = s.Head({0.25f, 0.1f});
    // Mid-drag: the stamp follows the finger on the head and the button's icon is hidden.
    engine::ScriptedInput::Append(engine::GestureScript::Drag(
        s.world.PointOf("StampButton_2"), StampScene::Below(spot), 0.6f, s.world.frameTime()));
    s.world.Frames(30);
    StampPaint* first = Current();
    EXPECT_TRUE(first->isDragging);
    EXPECT_EQ(first->currentStampName, "Stamp2");
    auto* icon = GameObject::Find("StampImage_2")->GetComponent<engine::UISprite>();
    EXPECT_EQ(icon->alpha(), 0.0f) << "the icon hides while its stamp is in use";
    while (engine::ScriptedInput::busy()) s.world.Frames(1);
    s.world.Frames(2);
    EXPECT_EQ(icon->alpha(), 1.0f) << "and pops back once it is let go";

    // Let go on the head: pressed into the surface, hidden, still hanging on the head.
    EXPECT_FALSE(first->GetComponent<engine::Renderer>()->enabled());
    EXPECT_EQ(first->gameObject()->layer(), 19);
    EXPECT_EQ(first->previousBodyPart, "Head");
    EXPECT_EQ(Game::editedBodyPart, "Head");
    const auto pressed = HeadSurface();
    const int pressedCount = PressedTexels(pressed);
    EXPECT_GT(pressedCount, 1000);

    // A pinch on it picks it up, makes it larger within the head's bounds, and presses it anew.
    const float before = first->decalScale;
    s.world.Pinch(spot, 400);
    s.world.Frames(2);
    EXPECT_GT(first->decalScale, before);
    EXPECT_LE(first->decalScale, 0.072f + 1e-6f);
    auto& scales = Controller()->stampMemory->previousScaleForGameStateAndStamp;
    EXPECT_EQ(scales[GameState::ZoomedInHead]["Stamp2"], first->decalScale);
    EXPECT_GT(PressedTexels(HeadSurface()), pressedCount) << "the larger stamp covers more";
    // The stored angle counts clockwise: a counter-clockwise twist lowers it by 0.85 of the
    // fingers' turn (the picture itself follows the fingers, see below).
    s.world.Twist(spot, 40);
    s.world.Frames(2);
    EXPECT_NEAR(first->decalRotation, 360 - 34, 3.0f);
    EXPECT_FALSE(first->GetComponent<engine::Renderer>()->enabled()) << "pressed again";
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

// Which way the picture on the screen points: the long axis of the pixels within `reach` of
// `around` that differ from `before`, in degrees counter-clockwise from the screen's x axis
// (0 to 180).
struct PictureAxis {
    int pixels = 0;
    float degrees = 0;
};
PictureAxis AxisOfChange(const std::vector<Color32>& before, const std::vector<Color32>& now,
                         int width, Vector2 around, float reach) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < now.size() && i < before.size(); ++i) {
        if (std::abs(static_cast<float>(i % static_cast<size_t>(width)) - around.x) > reach ||
            std::abs(static_cast<float>(i / static_cast<size_t>(width)) - around.y) > reach)
            continue;
        const int d = std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) +
                      std::abs(now[i].b - before[i].b);
        if (d < 60) continue;
        const double x = static_cast<double>(i % static_cast<size_t>(width));
        const double y =
            static_cast<double>(i / static_cast<size_t>(width));  // rows from the bottom
        n += 1;
        sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
    }
    if (n < 1) return {};
    const double mx = sx / n, my = sy / n;
    const double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
    double a = 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180.0 / 3.14159265358979;
    if (a < 0) a += 180;
    return {static_cast<int>(n), static_cast<float>(a)};
}
// The turn from `from` to `to`, in (-90, 90].
float AxisTurn(float from, float to) {
    float d = std::fmod(to - from, 180.0f);
    if (d > 90) d -= 180;
    if (d <= -90) d += 180;
    return d;
}

// Two fingers turning counter-clockwise turn the picture counter-clockwise, while it is held and
// once it is pressed, plain or mirrored (the fish is long, so its axis shows the turn).
TEST(StampScene, ATwistTurnsThePictureWithTheFingers) {
    StampScene s;
    ASSERT_TRUE(s.ready);
    const Vector2 spot = s.Head({0.0f, 0.15f});
    // The fish is about 200 pixels long here.
    constexpr float kReach = 260;
    int w = 0, h = 0;
    const auto bare = s.world.ReadScreen(w, h);
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        // The fish is on the flip list: the second take from it is mirrored.
        s.PullOnto("StampButton_5", spot);
        s.world.Frames(2);
        StampPaint* fish = Current();
        ASSERT_EQ(fish->flipX, mirrored);
        ASSERT_EQ(fish->previousBodyPart, "Head");
        const PictureAxis pressed = AxisOfChange(bare, s.world.ReadScreen(w, h), w, spot, kReach);
        ASSERT_GT(pressed.pixels, 2000);

        // Counter-clockwise by 40 degrees, the fingers still down at the end.
        auto frames = engine::GestureScript::Twist(spot, 40);
        const auto lift = frames.back();
        frames.pop_back();
        engine::ScriptedInput::Append(frames);
        while (engine::ScriptedInput::busy()) s.world.Frames(1);
        s.world.Frames(1);
        ASSERT_TRUE(fish->isRotating);
        const PictureAxis held = AxisOfChange(bare, s.world.ReadScreen(w, h), w, spot, kReach);
        engine::ScriptedInput::Append({lift});
        while (engine::ScriptedInput::busy()) s.world.Frames(1);
        s.world.Frames(2);
        ASSERT_FALSE(fish->GetComponent<engine::Renderer>()->enabled()) << "pressed again";
        const PictureAxis again = AxisOfChange(bare, s.world.ReadScreen(w, h), w, spot, kReach);

        // 0.85 of the fingers' turn, the way they turned.
        EXPECT_NEAR(AxisTurn(pressed.degrees, held.degrees), 34.0f, 8.0f) << "while held";
        EXPECT_NEAR(AxisTurn(pressed.degrees, again.degrees), 34.0f, 8.0f) << "pressed";

        // Dropped off the head, so the next take starts from a bare head again.
        s.world.Drag(spot, StampScene::Air(), 0.4f);
        s.world.Seconds(0.8f);
        ASSERT_LT(AxisOfChange(bare, s.world.ReadScreen(w, h), w, spot, kReach).pixels, 200);
    }
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

TEST(StampScene, TheNextStampPressesThePreviousForGoodAndTheLastCanBeMovedAgain) {
    StampScene s;
    ASSERT_TRUE(s.ready);
    const Vector2 a = s.Head({-0.3f, 0.1f}), b = s.Head({0.3f, -0.2f});
    s.PullOnto("StampButton_2", a);
    StampPaint* first = Current();
    const int afterFirst = PressedTexels(HeadSurface());
    ASSERT_GT(afterFirst, 500);
    s.PullOnto("StampButton_5", b);
    StampPaint* second = Current();
    ASSERT_NE(first, second) << "the two stamps take turns";
    const auto both = HeadSurface();
    EXPECT_GT(PressedTexels(both), afterFirst + 500);
    EXPECT_TRUE(first->previousBodyPart.empty()) << "the first can no longer be picked up";

    // The second is moved: its old place is wiped back to the surface before it, and it is
    // pressed where it is let go; the first stays.
    s.world.Drag(b, b + Vector2(0, 150), 0.4f);
    s.world.Frames(2);
    EXPECT_EQ(second->previousBodyPart, "Head");
    EXPECT_FALSE(second->GetComponent<engine::Renderer>()->enabled());
    const auto moved = HeadSurface();
    EXPECT_NE(moved, both);
    EXPECT_NEAR(PressedTexels(moved), PressedTexels(both), PressedTexels(both) / 10);

    // The first one's place picks nothing up any more: a drag there leaves the surface as it is.
    s.world.Drag(a, a + Vector2(0, 150), 0.4f);
    s.world.Frames(2);
    EXPECT_EQ(HeadSurface(), moved);
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

TEST(StampScene, AStampLetGoInTheAirDropsAwayAndLeavesTheSurface) {
    StampScene s;
    ASSERT_TRUE(s.ready);
    const auto before = HeadSurface();
    const Vector2 air = StampScene::Air();
    ASSERT_FALSE(StampScene::OverTheHead(air));
    s.world.Drag(s.world.PointOf("StampButton_4"), air, 0.5f);
    StampPaint* stamp = Current();
    EXPECT_TRUE(stamp->isAnimating);
    EXPECT_EQ(stamp->gameObject()->layer(), 18);
    s.world.Seconds(0.8f);
    EXPECT_FALSE(stamp->isAnimating);
    EXPECT_FALSE(stamp->GetComponent<engine::Renderer>()->enabled());
    EXPECT_EQ(HeadSurface(), before);
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

// Buttons of the flip list ("StampButton_3" is one, "StampButton_2" is not) hand out plain and
// mirrored stamps in turn; a tap flips them too; the others never mirror.
TEST(StampScene, FlipListButtonsAlternateTheOrientationAndOthersNeverMirror) {
    StampScene s;
    ASSERT_TRUE(s.ready);
    const Vector2 air = StampScene::Air();
    ASSERT_FALSE(StampScene::OverTheHead(air));
    std::vector<bool> flips3, flips2;
    for (int i = 0; i < 3; ++i) {
        s.world.Drag(s.world.PointOf("StampButton_3"), air, 0.4f);
        flips3.push_back(Current()->flipX);
        s.world.Seconds(0.8f);
        s.world.Drag(s.world.PointOf("StampButton_2"), air, 0.4f);
        flips2.push_back(Current()->flipX);
        s.world.Seconds(0.8f);
    }
    EXPECT_EQ(flips3, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(flips2, (std::vector<bool>{false, false, false}));
    // A tap on the plain button mirrors it; the next stamp from it is mirrored.
    // Three takes left StampButton_3 mirrored; a tap turns it back, another mirrors it again.
    ASSERT_LT(GameObject::Find("StampButton_3")->transform()->localScale().x, 0);
    s.world.Tap("StampButton_3");
    s.world.Seconds(0.5f);
    EXPECT_GT(GameObject::Find("StampButton_3")->transform()->localScale().x, 0);
    s.world.Tap("StampButton_3");
    s.world.Seconds(0.5f);
    EXPECT_LT(GameObject::Find("StampButton_3")->transform()->localScale().x, 0);
    s.world.Drag(s.world.PointOf("StampButton_3"), air, 0.4f);
    EXPECT_TRUE(Current()->flipX) << "the mirrored button hands out a mirrored stamp";
    s.world.Tap("StampButton_2");
    s.world.Seconds(0.5f);
    EXPECT_GT(GameObject::Find("StampButton_2")->transform()->localScale().x, 0)
        << "a button off the list only hops";
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

TEST(StampScene, TheTrayScrollsWithMomentumAndSpringsBackAtItsEnd) {
    StampScene s;
    ASSERT_TRUE(s.ready);
    engine::Transform* tray = GameObject::Find("Panel_DraggableStamps")->transform();
    const float start = tray->localPosition().x;
    const Vector2 from = s.world.PointOf("StampButton_3");
    // A quick flat swipe to the left scrolls on after the finger lifts.
    s.world.Drag(from, from - Vector2(300, 0), 0.15f);
    const float lifted = tray->localPosition().x;
    EXPECT_LT(lifted, start - 100);
    s.world.Seconds(0.3f);
    EXPECT_LT(tray->localPosition().x, lifted - 5) << "momentum carries it on";
    // Pulled back past the first stamp, it springs back to the start.
    s.world.Seconds(1.0f);
    const Vector2 middle = s.world.PointOf("Panel_Stamps");
    s.world.Drag(middle, middle + Vector2(950, 0), 0.5f);
    EXPECT_GT(tray->localPosition().x, start + 50) << "pulled past its start";
    s.world.Seconds(1.5f);
    EXPECT_NEAR(tray->localPosition().x, start, 2.0f) << "back inside its bounds";
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

// A scroll of the stamp tray while the colour wheel is open closes the wheel.
TEST(StampScene, ScrollingTheTrayClosesAnOpenColourWheel) {
    StampScene s;
    ASSERT_TRUE(s.ready);
    s.world.Tap("WheelPivotButton");
    s.world.Seconds(1.0f);
    ASSERT_TRUE(tiko::ColorSelectWheelMain::isOpen);
    const Vector2 from = s.world.PointOf("StampButton_6");
    s.world.Drag(from, from - Vector2(250, 0), 0.3f);
    s.world.Seconds(1.0f);
    EXPECT_FALSE(tiko::ColorSelectWheelMain::isOpen);
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace scene_test
