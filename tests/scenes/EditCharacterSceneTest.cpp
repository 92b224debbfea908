/*
 * Drives the character editor through simulated taps, drags and keys, then checks game state,
 * camera pose, panel heights and what falls in view. A test opens the editor on a Device of a
 * chosen size, optionally with a count of earlier launches, and gets past the box's arrival before
 * it touches anything. Tap targets are worked out from colliders at the moment of the tap, so the
 * camera must have settled first; that is why stretches of simulated time follow the inputs.
 * Expected poses and heights come from the game's own constants and components, so retuning those
 * moves the expectations too, while the waiting times here are written out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/animation/Animation.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimateBox.h"
#include "src/colour/ChangeBackgroundPattern.h"
#include "src/editor/InputManager.h"
#include "src/editor/UserInteraction.h"
#include "src/shared/CameraPoses.h"
#include "src/shared/Game.h"
#include "src/shared/PanelHeights.h"
#include "tests/support/GuiTouches.h"
#include "tests/support/SceneFixture.h"

namespace scene_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using tiko::Game;
using tiko::GameState;
using tiko::test::Device;
using tiko::test::SceneFixture;

// Height over width is 2048 / 1536 = 1.33, which does not count as tall, so tests on this device
// expect the nearer whole-character pose.
Device Tablet() {
    Device d;
    d.width = 1536;
    d.height = 2048;
    return d;
}

Vector3 CameraPosition() {
    return engine::Camera::main()->transform()->position();
}

// Compares whole rotations instead of single Euler values, which wrap: 359.95 and 0 about one axis
// look far apart as numbers but are almost the same rotation.
float AngleToEuler(const Vector3& euler) {
    return engine::Quat::Angle(engine::Camera::main()->transform()->rotation(),
                               engine::Quat::Euler(euler));
}

// A missing button or sprite gives -1, which equals neither 0 nor 1, so the arrival test fails
// instead of taking a missing button for a hidden one.
float HomeButtonAlpha() {
    engine::GameObject* home = engine::GameObject::Find("Button_Home");
    auto* sprite = home ? home->GetComponentInChildren<engine::UISprite>() : nullptr;
    return sprite ? sprite->alpha() : -1.0f;
}

// The angle wraps round, so callers must reduce a difference between two readings before judging
// its size.
float CharacterYaw() {
    return engine::GameObject::Find("Character")->transform()->eulerAngles().y;
}

using EditorScene = SceneFixture;

// ---- The box brings the character; input turns on early on the first three visits ----

struct ArrivalCase {
    // Launches before this one. Opening the editor adds its own, so 2 here leaves 3 in the stored
    // launchCount.
    int earlierLaunches;
    bool inputEarly;    // on 2.5 s after the start, while the box still plays
    bool buttonsByBox;  // the box shows the edit-character buttons before it ends
};

// SceneFixture is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class Arrival : public SceneFixture, public ::testing::WithParamInterface<ArrivalCase> {};

// Steps one frame at a time so that the moment input comes on is pinned down, not just the state
// at the end. Early visits are judged by the clock, later ones by whether the box still hides the
// buttons.
TEST_P(Arrival, InputTurnsOnWhenTheCharacterMayBeTouched) {
    const ArrivalCase c = GetParam();
    ASSERT_TRUE(OpenEditor(Tablet(), c.earlierLaunches));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("launchCount", 0), c.earlierLaunches + 1);
    tiko::InputManager* router = Router();
    tiko::AnimateBox* box = Box();
    ASSERT_NE(router, nullptr);
    ASSERT_NE(box, nullptr);
    // Frame by frame until the character is out.
    float time = 0;
    // The 20 s limit ends the loop if the box never arrives; WaitForArrival below then decides
    // whether the test goes on.
    while (box->animState != tiko::BoxAnimationState::OnScreen && time < 20.0f) {
        world().Frames(1);
        time += world().frameTime();
        // Frames before the slide still count towards the time, since the 2.5 s run from the
        // opening of the editor, but input is judged only while the box is sliding in.
        if (box->animState != tiko::BoxAnimationState::SlidingIn) continue;
        // Between 2.45 and 2.55 s nothing is checked: frames need not land exactly on 2.5 s, so
        // the switch may fall a little to either side of it.
        if (!c.inputEarly) {
            // Later visits: input comes on with the buttons, which the box shows 2.5 s before
            // its clip ends.
            if (box->buttonsAreHidden) {
                // ASSERT leaves the test at the first wrong frame, so one early switch is reported
                // once, with its time, and not again for each frame that follows.
                ASSERT_FALSE(router->inputEnabled) << "at " << time << " s";
            }
        } else if (time < 2.45f) {
            ASSERT_FALSE(router->inputEnabled) << "at " << time << " s";
        } else if (time > 2.55f) {
            ASSERT_TRUE(router->inputEnabled) << "at " << time << " s";
        }
    }
    ASSERT_TRUE(WaitForArrival());
    world().Seconds(0.5f);
    EXPECT_TRUE(router->inputEnabled);
    // The half second above gives the buttons time to fade fully in, so the alpha can be held to
    // exactly 1 or 0.
    EXPECT_FLOAT_EQ(HomeButtonAlpha(), c.buttonsByBox ? 1.0f : 0.0f);
    ExpectNoErrors();
}

// Two and three earlier launches stand on either side of the change in behaviour; 0 and 10 lie
// further out on each side.
INSTANTIATE_TEST_SUITE_P(Launches, Arrival,
                         ::testing::Values(ArrivalCase{0, true, false}, ArrivalCase{2, true, false},
                                           ArrivalCase{3, false, true},
                                           ArrivalCase{10, false, true}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) {
                             // The launch count is the only thing that tells the test names apart,
                             // so two cases must not share one.
                             return "AfterLaunches" + std::to_string(info.param.earlierLaunches);
                         });

// ---- The box arrives whole, and nothing shows before it slides in ----

struct ArrivalViewCase {
    // Becomes the test's name, so it may hold only characters GoogleTest accepts there and must
    // differ between cases.
    const char* screen;
    int width, height;
};

// GoogleTest finds this through the type's namespace and prints, for example, 1080x1920 instead of
// the raw bytes of the struct.
void PrintTo(const ArrivalViewCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class ArrivalView : public SceneFixture, public ::testing::WithParamInterface<ArrivalViewCase> {};

// Where the corners of what a renderer draws fall in the main camera's view (0 to 1 across).
bool WholeInView(const char* name) {
    // Projects the eight corners of the renderer's bounding box. The box encloses the drawn shape,
    // so a true result means all of the shape is in view.
    engine::GameObject* g = engine::GameObject::Find(name);
    auto* r = g ? g->GetComponent<engine::Renderer>() : nullptr;
    // Nothing to draw counts as not in view. The arrival test expects false for doorOuter at first
    // and true later, so a wrong name would still fail there.
    if (!r) return false;
    const engine::Bounds b = r->bounds();
    // The three low bits of i choose the maximum or minimum on x, y and z. For example, i = 5 is
    // binary 101: maximum x, minimum y, maximum z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                             (i & 4) ? b.max().z : b.min().z};
        const Vector3 v = engine::Camera::main()->WorldToViewportPoint(corner);
        // A point behind the camera can still project to x and y between 0 and 1, so depth has to
        // be checked as well.
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
    }
    return true;
}

// Looks at the centres of six body colliders, not their outlines, which is enough to tell whether
// the character stands in front of the camera.
bool AnyOfTheCharacterInView() {
    for (const char* part : {"HeadCollider", "BodyCollider", "ArmLCollider", "ArmRCollider",
                             "LegLCollider", "LegRCollider"}) {
        engine::GameObject* g = engine::GameObject::Find(part);
        auto* collider = g ? g->GetComponent<engine::Collider>() : nullptr;
        if (!collider) continue;
        const Vector3 v = engine::Camera::main()->WorldToViewportPoint(collider->bounds().center);
        // The view is widened by a tenth on each side because a part can show while its centre is
        // just outside: a centre at x = 1.05 still counts.
        if (v.z > 0 && v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f) return true;
    }
    return false;
}

// Follows one arrival through three moments: before the slide, one second into the clip with the
// door shut, and after the box has finished.
TEST_P(ArrivalView, TheClosedBoxIsSeenWholeAndNothingShowsBeforeIt) {
    const ArrivalViewCase c = GetParam();
    Device device;
    device.width = c.width;
    device.height = c.height;
    ASSERT_TRUE(OpenEditor(device));
    tiko::AnimateBox* box = Box();
    ASSERT_NE(box, nullptr);
    // Every frame drawn before it slides in, behind the fading white: neither the box nor the
    // character.
    for (int frame = 1; frame < 60; ++frame) {
        world().Frames(1);
        // Checked after the step, so the frame in which the slide begins is not held to the rule
        // that nothing shows.
        if (box->animState != tiko::BoxAnimationState::OffScreen) break;
        EXPECT_FALSE(AnyOfTheCharacterInView()) << "frame " << frame;
        EXPECT_FALSE(WholeInView("doorOuter")) << "frame " << frame;
    }
    // The loop also ends after 59 frames without a slide; this tells that case from a box that
    // really set off.
    ASSERT_EQ(box->animState, tiko::BoxAnimationState::SlidingIn);
    // Slid in, the door still shut: all of it in view, the logotype with it.
    engine::AnimationState* clip =
        box->GetComponent<engine::Animation>()->GetState(tiko::AnimateBox::currAnim);
    // The wait below reads the clip's time each frame, so a missing clip has to stop the test
    // here.
    ASSERT_NE(clip, nullptr);
    while (clip->time < 1.0f) world().Frames(1);
    EXPECT_TRUE(WholeInView("doorOuter"));
    EXPECT_TRUE(WholeInView("doorLogo"));
    // Once it has arrived the camera stands where the whole character is seen.
    ASSERT_TRUE(WaitForArrival());
    // The aspect is height over width: 1920 / 1080 = 1.78 for the phone, 1.33 for the tablet and
    // 800 / 1280 = 0.63 in landscape. Only a value above the limit gets the tall pose.
    const bool tall = static_cast<float>(c.height) / static_cast<float>(c.width) >
                      tiko::CameraPoses::kTallScreenAspect;
    const Vector3 home = tiko::CameraPoses::For(GameState::EditCharacter, tall).position;
    EXPECT_LT(engine::Vec3::Distance(CameraPosition(), home), 1e-4f);
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Screens, ArrivalView,
                         ::testing::Values(ArrivalViewCase{"Phone", 1080, 1920},
                                           ArrivalViewCase{"Tablet", 1536, 2048},
                                           ArrivalViewCase{"Landscape", 1280, 800}),
                         [](const ::testing::TestParamInfo<ArrivalViewCase>& info) {
                             return std::string(info.param.screen);
                         });

// Home and Clear close the box before it slides away: the shut door with its logotype is seen
// whole, and the camera is home again once the box has gone or come back.
TEST_P(ArrivalView, TheBoxLeavingIsSeenWholeAndTheCameraComesHome) {
    const ArrivalViewCase c = GetParam();
    Device device;
    device.width = c.width;
    device.height = c.height;
    // The editor is opened afresh for each button, so what Clear leaves behind cannot affect the
    // run with Home.
    for (const char* button : {"Button_Clear", "Button_Home"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(OpenEditor(device));
        ASSERT_TRUE(WaitForArrival());
        world().Seconds(0.5f);
        // Taken once the arrival is over and before the tap, as the position the camera must come
        // back to.
        const Vector3 home = CameraPosition();
        tiko::AnimateBox* box = Box();
        world().Tap(button);
        world().Frames(2);
        ASSERT_EQ(box->animState, tiko::BoxAnimationState::SlidingOut);
        engine::Transform* door = engine::GameObject::Find("door")->transform();
        int shutFrames = 0, cut = 0;
        // The limit of 600 frames keeps a box that never finishes leaving from hanging the test.
        for (int frame = 0; frame < 600 && box->animState == tiko::BoxAnimationState::SlidingOut;
             ++frame) {
            world().Frames(1);
            // The state may change within the frame just stepped; such a frame no longer belongs
            // to the box's leaving and is not measured.
            if (box->animState != tiko::BoxAnimationState::SlidingOut) break;
            const bool shut =
                engine::Quat::Angle(door->localRotation(), engine::Quat::identity) < 1.0f;
            const float slid = engine::GameObject::Find("slide")->transform()->localPosition().x;
            // Only frames with the door shut and the slide still within 0.01 of its start are
            // measured. While the door is closing, or once the box moves off, it need not be whole
            // in view.
            if (!shut || std::fabs(slid) > 0.01f) continue;
            ++shutFrames;
            cut += WholeInView("doorOuter") && WholeInView("doorLogo") ? 0 : 1;
        }
        // Without this, a run that never met a shut door would have nothing to count and would
        // pass the next check with zero cut frames.
        EXPECT_GT(shutFrames, 0) << "the door was never seen shut before the box moved";
        EXPECT_EQ(cut, 0) << "of " << shutFrames << " frames with the door shut";
        // Clear brings the box back with the character, so the camera is compared only after that
        // second arrival. Home has no such arrival to wait for.
        if (std::string(button) == "Button_Clear") {
            ASSERT_TRUE(WaitForArrival());
        }
        EXPECT_LT(engine::Vec3::Distance(CameraPosition(), home), 1e-4f);
        ExpectNoErrors();
    }
}

// ---- A button in view answers: on the first visits the bottom bar waits out of view ----

struct FirstPlaysCase {
    const char* screen;
    int width, height;
    int earlierLaunches;
};

void PrintTo(const FirstPlaysCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " after " << c.earlierLaunches << " launches";
}

class FirstPlays : public SceneFixture, public ::testing::WithParamInterface<FirstPlaysCase> {};

// Drawn, at least in part, on the screen.
bool InView(const char* name) {
    // Unlike WholeInView, this accepts a sprite that is only partly on the screen, but it must
    // also be active and not faded out.
    engine::GameObject* g = engine::GameObject::Find(name);
    auto* sprite = g ? g->GetComponentInChildren<engine::UISprite>() : nullptr;
    if (!sprite || !g->activeInHierarchy() || sprite->FinalAlpha() <= 0.01f) return false;
    const engine::Rect r = tiko::test::GuiScreenRect(g);
    // True when the two rectangles overlap. A button from x = -50 to 30 counts, while one that
    // ends exactly at 0 does not.
    return r.xMax() > 0 && r.yMax() > 0 && r.xMin() < static_cast<float>(engine::Screen::width()) &&
           r.yMin() < static_cast<float>(engine::Screen::height());
}

// A button must not be seen before it works: the first half checks when the two buttons show, the
// second that tapping them has an effect.
TEST_P(FirstPlays, ThePhotoAndPatternButtonsShowOnlyWhenTheyAnswer) {
    const FirstPlaysCase c = GetParam();
    Device device;
    device.width = c.width;
    device.height = c.height;
    ASSERT_TRUE(OpenEditor(device, c.earlierLaunches));
    ASSERT_TRUE(WaitForArrival());
    world().Seconds(0.5f);
    // The same change after three launches as in the Arrival cases: with 2 the bar is still out of
    // view after the arrival, with 3 the box has brought it up.
    const bool byBox = c.earlierLaunches >= 3;
    for (const char* button : {"Button_Pattern", "Button_Photo"})
        EXPECT_EQ(InView(button), byBox) << button << " right after the arrival";
    // On early visits the bar must stay away while zoomed in as well, and come up only on the way
    // back out.
    if (!byBox) {
        // The first zoom out brings the bar up, and with it buttons that answer.
        world().Tap(PointOnCollider("HeadCollider"));
        world().Seconds(1.5f);
        ASSERT_EQ(Game::gameState, GameState::ZoomedInHead);
        for (const char* button : {"Button_Pattern", "Button_Photo"})
            EXPECT_FALSE(InView(button)) << button;
        world().Key(engine::KeyCode::Back);
        world().Seconds(1.2f);
        for (const char* button : {"Button_Pattern", "Button_Photo"})
            EXPECT_TRUE(InView(button)) << button << " after the first zoom out";
    }
    // Both ways must end with the bar fully up, since the taps below aim at the buttons where they
    // then stand.
    EXPECT_FLOAT_EQ(LocalY("Panel_Bottom"), tiko::PanelHeights::kBottomBarUp);

    auto* pattern = engine::GameObject::Find("UI")->GetComponent<tiko::ChangeBackgroundPattern>();
    // Only a change is asked for here; which pattern comes next is checked by the pattern button's
    // own test.
    const int before = pattern->currentBoxPattern;
    world().Tap("Button_Pattern");
    world().Seconds(0.8f);
    EXPECT_NE(pattern->currentBoxPattern, before) << "the pattern button answers";
    world().Tap("Button_Photo");
    world().Frames(2);
    // FindAnywhere also reaches inactive objects, so a photo object that exists but was never
    // switched on fails the activeSelf check, not the null check.
    engine::Transform* photo = FindAnywhere("Photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->gameObject()->activeSelf()) << "the photo button answers";
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstPlays,
                         ::testing::Values(FirstPlaysCase{"Phone", 1080, 1920, 0},
                                           FirstPlaysCase{"Phone", 1080, 1920, 2},
                                           FirstPlaysCase{"Phone", 1080, 1920, 3},
                                           FirstPlaysCase{"Tablet", 1536, 2048, 0},
                                           FirstPlaysCase{"Tablet", 1536, 2048, 3},
                                           FirstPlaysCase{"Landscape", 1280, 800, 0},
                                           FirstPlaysCase{"Landscape", 1280, 800, 3}),
                         [](const ::testing::TestParamInfo<FirstPlaysCase>& info) {
                             // The screen name repeats between cases, so the launch count is added
                             // to keep names unique, as in PhoneAfterLaunches2.
                             return std::string(info.param.screen) + "AfterLaunches" +
                                    std::to_string(info.param.earlierLaunches);
                         });

// ---- Zooming in on each body part by tapping it, and back ----

enum class Return { BackKey, BackButton };

struct ZoomCase {
    const char* collider;
    Vector2 at;  // where on its collider the finger lands, in half sizes from the middle
    GameState state;
    // The button panel that must come in with the zoom. The head has its own; the body, legs and
    // both arms share one.
    const char* zoomPanel;
    Return back;
};

class Zoom : public SceneFixture, public ::testing::WithParamInterface<ZoomCase> {};

// Goes in and out once for each body part, checking that everything moved by the zoom is put back
// by the return.
TEST_P(Zoom, TapZoomsInAndTheWayBackZoomsOut) {
    const ZoomCase c = GetParam();
    ASSERT_TRUE(OpenEditor(Tablet()));
    ASSERT_TRUE(SkipArrival());
    world().Seconds(0.5f);
    // Panel heights are read from the live component, so the test follows whatever values the
    // scene gives it.
    auto* ui = engine::GameObject::Find("UI")->GetComponent<tiko::UserInteraction>();
    const Vector3 whole = CameraPosition();
    // 3:4 is not a tall screen.
    EXPECT_NEAR(whole.z, tiko::CameraPoses::kWholeCharacter.position.z, 1e-4f);

    world().Tap(PointOnCollider(c.collider, c.at));
    // The state changes with the tap itself, while the camera and panels take time to follow; they
    // are checked only after the waits below.
    EXPECT_EQ(Game::gameState, c.state);
    world().Seconds(1.0f);
    // Not yet: the back button takes taps 1.3 s after the zoom began.
    world().Tap("Button_Back");
    EXPECT_EQ(Game::gameState, c.state);
    // With the second before it, this makes at least 1.5 s since the zoom began, past the 1.3 s
    // after which the back button answers, so the way back further down is accepted.
    world().Seconds(0.5f);
    const Vector3 p = CameraPosition();
    const tiko::CameraPoses::Pose pose = tiko::CameraPoses::For(c.state);
    EXPECT_NEAR(p.x, pose.position.x, 1e-3f);
    EXPECT_NEAR(p.y, pose.position.y, 1e-3f);
    EXPECT_NEAR(p.z, pose.position.z, 1e-3f);
    // Position alone would miss a camera that stands in the right place but is turned the wrong
    // way.
    EXPECT_LT(AngleToEuler(pose.euler), 0.1f);
    // The paint menu comes up with the zoom, the others stay away; the bottom bar goes down and
    // the back button shows.
    EXPECT_EQ(Game::menuState, tiko::MenuState::Paint);
    EXPECT_FLOAT_EQ(LocalY(c.zoomPanel), static_cast<float>(ui->BUTTONPANEL_Y_POSITION_IN));
    EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"), static_cast<float>(ui->MENUPANEL_Y_POSITION_IN));
    EXPECT_FLOAT_EQ(LocalY("Sprite (PanelBackdrop)"),
                    static_cast<float>(ui->BACKDROP_Y_POSITION_IN));
    EXPECT_FLOAT_EQ(LocalY("Panel_Bottom"), tiko::PanelHeights::kBottomBarDown);
    EXPECT_FLOAT_EQ(
        engine::GameObject::Find("Button_Back")->GetComponent<engine::UIPanel>()->alpha(), 1.0f);
    EXPECT_TRUE(engine::GameObject::Find("Panel_ColorPicker")->activeSelf());
    EXPECT_FALSE(FindAnywhere("Panel_Stamps")->gameObject()->activeSelf());

    // The key and the on-screen button must lead to the same end state, so the checks after the
    // switch are shared.
    switch (c.back) {
        case Return::BackKey:
            world().Key(engine::KeyCode::Back);
            break;
        case Return::BackButton:
            world().Tap("Button_Back");
            break;
    }
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    world().Seconds(1.2f);
    const Vector3 q = CameraPosition();
    EXPECT_NEAR(q.y, whole.y, 1e-3f);
    EXPECT_NEAR(q.z, whole.z, 1e-3f);
    // The whole-character view has no rotation, so any turn left over from the zoom shows up here.
    EXPECT_LT(AngleToEuler({0, 0, 0}), 0.1f);
    EXPECT_EQ(Game::menuState, tiko::MenuState::None);
    EXPECT_FLOAT_EQ(LocalY(c.zoomPanel), static_cast<float>(ui->BUTTONPANEL_Y_POSITION_OUT));
    EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"), static_cast<float>(ui->MENUPANEL_Y_POSITION_OUT));
    EXPECT_FLOAT_EQ(LocalY("Sprite (PanelBackdrop)"),
                    static_cast<float>(ui->BACKDROP_Y_POSITION_OUT));
    EXPECT_FLOAT_EQ(LocalY("Panel_Bottom"), tiko::PanelHeights::kBottomBarUp);
    EXPECT_FLOAT_EQ(
        engine::GameObject::Find("Button_Back")->GetComponent<engine::UIPanel>()->alpha(), 0.0f);
    ExpectNoErrors();
}

// Offsets run from -1 to 1 across a collider, so a y of -0.6 lands four fifths of the way down.
// The arms use opposite x signs because they mirror each other.
INSTANTIATE_TEST_SUITE_P(BodyParts, Zoom,
                         ::testing::Values(ZoomCase{"HeadCollider",
                                                    {0, 0},
                                                    GameState::ZoomedInHead,
                                                    "Panel_ZoomedInHead",
                                                    Return::BackKey},
                                           ZoomCase{"BodyCollider",
                                                    {0, 0},
                                                    GameState::ZoomedInBody,
                                                    "Panel_ZoomedInChest",
                                                    Return::BackButton},
                                           ZoomCase{"LegRCollider",
                                                    {0, -0.6f},
                                                    GameState::ZoomedInLegs,
                                                    "Panel_ZoomedInChest",
                                                    Return::BackKey},
                                           ZoomCase{"ArmLCollider",
                                                    {0.7f, -0.6f},
                                                    GameState::ZoomedInLeftArm,
                                                    "Panel_ZoomedInChest",
                                                    Return::BackButton},
                                           ZoomCase{"ArmRCollider",
                                                    {-0.7f, -0.6f},
                                                    GameState::ZoomedInRightArm,
                                                    "Panel_ZoomedInChest",
                                                    Return::BackKey}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) {
                             return std::string(info.param.collider);
                         });

// Beside the zoomed head on a wide tablet, above it on a phone: a tap there goes back to the
// whole character.
TEST_F(EditorScene, TapOnEmptySpaceBesideTheZoomedHeadZoomsOut) {
    // The two screens have aspects of 0.63 and 1.78, so the zoom out is checked towards both
    // whole-character poses.
    for (auto [w, h] : {std::pair{1280, 800}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Device device;
        device.width = w;
        device.height = h;
        ASSERT_TRUE(OpenEditor(device));
        ASSERT_TRUE(SkipArrival());
        world().Tap(PointOnCollider("HeadCollider"));
        world().Seconds(1.5f);
        ASSERT_EQ(Game::gameState, GameState::ZoomedInHead);
        ASSERT_TRUE(TapEmptySpace());
        EXPECT_EQ(Game::gameState, GameState::EditCharacter);
        world().Seconds(1.2f);
        const bool tall = static_cast<float>(h) / w > tiko::CameraPoses::kTallScreenAspect;
        EXPECT_NEAR(CameraPosition().z,
                    tiko::CameraPoses::For(GameState::EditCharacter, tall).position.z, 1e-3f);
    }
}

// The body's tap target takes the body's shape, so the top of an arm hanging beside it zooms on
// the arm, not the body.
TEST_F(EditorScene, TheTopOfAnArmZoomsOnTheArm) {
    for (auto [collider, state] : {std::pair{"ArmLCollider", GameState::ZoomedInLeftArm},
                                   std::pair{"ArmRCollider", GameState::ZoomedInRightArm}}) {
        SCOPED_TRACE(collider);
        // Opening the editor again starts the second arm from the whole character, with no need to
        // zoom out of the first.
        ASSERT_TRUE(OpenEditor(Device{}));
        ASSERT_TRUE(SkipArrival());
        // An offset of 0.5 is three quarters of the way up the arm's collider, close to where it
        // meets the body.
        world().Tap(PointOnCollider(collider, {0, 0.5f}));
        world().Seconds(1.5f);
        EXPECT_EQ(Game::gameState, state);
    }
}

TEST_F(EditorScene, TapOnTheLegsWhileOnTheLegsKeepsTheZoom) {
    ASSERT_TRUE(OpenEditor(Tablet()));
    ASSERT_TRUE(SkipArrival());
    world().Tap(PointOnCollider("LegLCollider", {0, -0.6f}));
    world().Seconds(1.5f);
    ASSERT_EQ(Game::gameState, GameState::ZoomedInLegs);
    // Read after the zoom has had 1.5 s to settle, so that any movement found later comes from the
    // second tap.
    const Vector3 before = CameraPosition();
    world().Tap(PointOnCollider("LegRCollider", {0, -0.6f}));
    world().Seconds(1.0f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInLegs);
    // Much tighter than the tolerance used after a zoom: the camera must not move at all, not even
    // away and back to nearly the same place.
    EXPECT_NEAR(engine::Vec3::Distance(CameraPosition(), before), 0.0f, 1e-5f);
    // The other leg is selected, silently, so that its brush takes the next tap.
    ASSERT_TRUE(Controller()->selectedBodyPart);
    EXPECT_EQ(Controller()->selectedBodyPart->name(), "LegRCollider");
}

// The tall pose has to be chosen twice, on arrival and again on the way back from a zoom, so it is
// checked after both.
TEST_F(EditorScene, TallPhoneSeesTheWholeCharacterFromFurtherBack) {
    Device phone;  // 1080 x 1920
    ASSERT_TRUE(OpenEditor(phone));
    ASSERT_TRUE(SkipArrival());
    const float back = tiko::CameraPoses::kWholeCharacterTall.position.z;
    EXPECT_NEAR(CameraPosition().z, back, 1e-4f);
    world().Tap(PointOnCollider("HeadCollider"));
    world().Seconds(1.5f);
    world().Key(engine::KeyCode::Back);
    world().Seconds(1.2f);
    EXPECT_NEAR(CameraPosition().z, back, 1e-3f);
}

// ---- Turning and the pattern ----

TEST_F(EditorScene, HorizontalDragSpinsTheCharacterAndTheDishWithIt) {
    ASSERT_TRUE(OpenEditor(Tablet()));
    ASSERT_TRUE(SkipArrival());
    world().Seconds(1.0f);
    const float yaw = CharacterYaw();
    const Vector2 body = PointOnCollider("BodyCollider");
    // The drag starts on the body, which a tap would zoom in on; the state check below makes sure
    // it is taken as a turn instead.
    world().Drag(body, body + Vector2(-500, 0), 0.4f);
    world().Frames(10);
    // The remainder brings the difference into -180 to 180 before its size is taken. From 350 to
    // 10 the plain difference is -340, but the turn is 20.
    const float turned = std::fabs(std::remainder(CharacterYaw() - yaw, 360.0f));
    EXPECT_GT(turned, 20.0f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    world().Frames(1);
    // Both rotations are read in the same frame, so a character that is still spinning does not
    // put them apart.
    const auto dish = engine::GameObject::Find("cylinder")->transform()->rotation();
    EXPECT_LT(
        engine::Quat::Angle(dish, engine::GameObject::Find("Character")->transform()->rotation()),
        0.5f);
}

TEST_F(EditorScene, PatternButtonScrollsToTheNextPatternAndFromTwentyBackToZero) {
    ASSERT_TRUE(OpenEditor(Tablet()));
    ASSERT_TRUE(SkipArrival());
    world().Seconds(0.5f);
    auto* pattern = engine::GameObject::Find("UI")->GetComponent<tiko::ChangeBackgroundPattern>();
    ASSERT_NE(pattern, nullptr);
    auto dish =
        engine::GameObject::Find("cylinder")->GetComponent<engine::Renderer>()->sharedMaterial();
    int guard = 0;
    // The first tap comes before the condition is tested, so a scene that starts on pattern 0
    // still goes through the whole round.
    do {
        const int from = pattern->currentBoxPattern;
        world().Tap("Button_Pattern");
        world().Seconds(0.8f);
        // The modulo carries the last index back to 0: with n patterns, n - 1 is followed by n % n
        // = 0.
        ASSERT_EQ(pattern->currentBoxPattern,
                  (from + 1) % tiko::ChangeBackgroundPattern::numBoxTextures);
        // Held as Color32 so that both sides are compared in whole colour steps, free of
        // floating-point differences.
        const engine::Color32 shown = dish->GetColor("_LightColor");
        const engine::Color32 expected =
            tiko::ChangeBackgroundPattern::colorForTexture[pattern->currentBoxPattern];
        EXPECT_EQ(shown.r, expected.r);
        EXPECT_EQ(shown.g, expected.g);
        EXPECT_EQ(shown.b, expected.b);
    } while (pattern->currentBoxPattern != 0 &&
             ++guard < tiko::ChangeBackgroundPattern::numBoxTextures);
    // If the guard ended the loop before the pattern came round, this is the check that fails.
    EXPECT_EQ(pattern->currentBoxPattern, 0);
    ExpectNoErrors();
}

}  // namespace
}  // namespace scene_test
