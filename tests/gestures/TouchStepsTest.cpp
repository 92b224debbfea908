/*
 * Runs small JSON scripts of touch and key steps and checks that they turn into the right pixels,
 * gestures and errors. The fixture builds a screen, two cameras and one collider for each of them,
 * and subscribes to the gesture events, storing what arrives in its own members. Run() loads a
 * script and alternates between the runner and the frame loop until the script is done, then
 * returns an error text that is empty on success. Tests look at that text first and then at the
 * collected events, which add up over all steps of a script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/ScriptRunner.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// These are bit positions, so a culling mask needs 1 << layer, not the number itself.
constexpr int kBodyLayer = 8, kGuiLayer = 14;

// A phone screen, a main camera looking along +z at a box on a body-part layer, and an
// orthographic GUI camera drawn above it with a button on the GUI layer.
class TouchStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        InstallInput();
        Screen::SetSize(1080, 1920);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        main = cam->AddComponent<Camera>();
        // The two masks complement each other, so the box is seen by the main camera only and the
        // button by the GUI camera only. That settles which camera turns an object's position into
        // pixels.
        main->SetCullingMask(~(1 << kGuiLayer));
        auto* gui = GameObject::Create("Camera");
        gui->transform()->SetPosition({0, 0, -10});
        guiCamera = gui->AddComponent<Camera>();
        guiCamera->SetOrthographic(true);
        guiCamera->SetOrthographicSize(1024);
        guiCamera->SetDepth(1);
        guiCamera->SetCullingMask(1 << kGuiLayer);

        auto* head = GameObject::Create("HeadCollider");
        head->SetLayer(kBodyLayer);
        head->transform()->SetPosition({0, 0, 5});
        head->AddComponent<BoxCollider>()->SetCenter({0, 0, 0});
        auto* button = GameObject::Create("Button_Back");
        button->SetLayer(kGuiLayer);
        button->transform()->SetPosition({200, -300, 0});
        button->AddComponent<BoxCollider>()->SetSize({100, 100, 0});

        // The callbacks hold this fixture and have no owner; TearDown resets the statics before
        // the fixture is destroyed. gtest makes a new fixture for each test, so the sums and lists
        // start out empty.
        GestureRecognizer::OnTap.Add([this](const TapGesture& t) { taps.push_back(t.position); });
        GestureRecognizer::OnDrag.Add([this](const DragGesture& d) { drags.push_back(d); });
        GestureRecognizer::OnPinch.Add([this](const PinchGesture& p) { pinch += p.Delta; });
        GestureRecognizer::OnTwist.Add([this](const TwistGesture& t) { twist += t.DeltaRotation; });
        GestureRecognizer::OnSwipe.Add(
            [this](const SwipeGesture& s) { swipes.push_back(s.direction); });
    }
    void TearDown() override { ResetStatics(); }

    // Runs a script as the program does: steps before each frame. Returns the runner's error.
    std::string Run(const std::string& script, int maxFrames = 600) {
        ScriptRunner runner;
        std::string error;
        if (!runner.Load(script, error)) return "load: " + error;
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) {
            if (!runner.BeforeFrame()) return runner.error();
            // The runner may find in BeforeFrame that nothing is left to do. Leaving here avoids
            // one more frame, so input is still as the last step left it when a test looks at it.
            if (runner.finished()) break;
            PlayerLoop::RunFrame(kDt, kDt);
        }
        return runner.finished() ? "" : "did not finish";
    }

    Camera* main = nullptr;
    Camera* guiCamera = nullptr;
    std::vector<Vector2> taps;
    std::vector<DragGesture> drags;
    float pinch = 0, twist = 0;
    std::vector<SwipeDirection> swipes;
};

// An offset is in pixels and y grows upwards: (10, -20) from the middle at (540, 960) gives (550,
// 940).
TEST_F(TouchStepsTest, PointsArePixelsObjectsOrObjectsWithAnOffset) {
    EXPECT_EQ(Run(R"([{"tap": [100, 200]}, {"tap": "HeadCollider"},
                     {"tap": {"object": "HeadCollider", "offset": [10, -20]}}, {"tap": "Button_Back"}])"),
              "");
    ASSERT_EQ(taps.size(), 4u);
    EXPECT_EQ(taps[0], Vector2(100, 200));
    // The box sits on the main camera's axis: the middle of the screen.
    EXPECT_NEAR(taps[1].x, 540, 0.5);
    EXPECT_NEAR(taps[1].y, 960, 0.5);
    EXPECT_NEAR(taps[2].x, 550, 0.5);
    EXPECT_NEAR(taps[2].y, 940, 0.5);
    // The button is seen through the GUI camera, one unit a pixel from the centre.
    EXPECT_NEAR(taps[3].x, 540 + 200 * (1920.0f / 2048), 0.5);
    // The GUI camera fits 2048 units into 1920 pixels, 0.9375 pixels to a unit. The button at
    // (200, -300) therefore lands at x = 540 + 187.5 = 727.5 and y = 960 - 281.25 = 678.75.
    EXPECT_NEAR(taps[3].y, 960 - 300 * (1920.0f / 2048), 0.5);
}

// Steps are counted from 0, so the tap after the "frames" step is step 1. A name nested inside a
// drag's end point has to show up in the error too.
TEST_F(TouchStepsTest, AMissingObjectFailsTheStepWithItsIndexAndName) {
    std::string error = Run(R"([{"frames": 1}, {"tap": "NoSuchCollider"}])");
    EXPECT_NE(error.find("step 1"), std::string::npos) << error;
    EXPECT_NE(error.find("NoSuchCollider"), std::string::npos) << error;
    error = Run(R"([{"drag": {"from": [0, 0], "to": {"object": "Gone"}}}])");
    EXPECT_NE(error.find("step 0"), std::string::npos) << error;
    EXPECT_NE(error.find("Gone"), std::string::npos) << error;
}

// Covers a point with one number, a missing end point, an unknown field, a negative time, a
// missing amount, an unknown direction and an unknown key. The error must start with the load
// prefix, which Run() returns before any frame has been played.
TEST_F(TouchStepsTest, BadValuesAreRefusedWhenTheScriptIsRead) {
    for (const char* bad :
         {R"([{"tap": [1]}])", R"([{"drag": {"from": [0, 0]}}])",
          R"([{"drag": {"from": [0, 0], "to": [1, 1], "secs": 1}}])",
          R"([{"press": {"at": [0, 0], "seconds": -1}}])", R"([{"pinch": {"at": [0, 0]}}])",
          R"([{"swipe2": {"from": [0, 0], "direction": "sideways"}}])", R"([{"key": "NoKey"}])"}) {
        std::string error = Run(bad);
        EXPECT_EQ(error.rfind("load: script step 0", 0), 0u) << bad << " -> " << error;
    }
}

// The checks on the drag also cover the steps after it: its last event and the exact count would
// differ if the pinch, twist, swipe or press produced drag events as well. In the same way the
// sums show that no other step adds to the pinch or the twist.
TEST_F(TouchStepsTest, GestureStepsPlayTheirGestureToTheEndBeforeTheNextStep) {
    EXPECT_EQ(Run(R"([{"drag": {"from": [100, 100], "to": [400, 100], "seconds": 0.5}},
                     {"pinch": {"at": "HeadCollider", "delta": 300}},
                     {"twist": {"at": [500, 500], "degrees": -90}},
                     {"swipe2": {"from": [500, 500], "direction": "left"}},
                     {"press": {"at": [10, 10], "seconds": 1}}])"),
              "");
    ASSERT_FALSE(drags.empty());
    EXPECT_EQ(drags.back().phase, ContinuousGesturePhase::Ended);
    EXPECT_EQ(drags.back().position, Vector2(400, 100));
    // Half a second of frames at 1/60 s: the start, 29 steps and the end.
    EXPECT_EQ(drags.size(), 31u);
    EXPECT_NEAR(pinch, 300, 0.01);
    EXPECT_NEAR(twist, -90, 0.01);
    EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Left});
    // Done means lifted: the last finger is seen ending in the step's last frame.
    for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
}

TEST_F(TouchStepsTest, KeyStepPressesAndReleases) {
    bool sawBack = false;
    // The key is down only while the script is running, so a hook inside the frame has to watch
    // for it, and the flag stays set once it has been seen. The hook refers to a local variable,
    // so no frame may run after this test returns until the statics are reset.
    PlayerLoop::AddHook(FramePhase::Tweens,
                        [&] { sawBack = sawBack || Input::GetKeyDown(KeyCode::Back); });
    EXPECT_EQ(Run(R"([{"key": "Back"}])"), "");
    EXPECT_TRUE(sawBack);
    EXPECT_FALSE(Input::GetKey(KeyCode::Back));
}

}  // namespace
