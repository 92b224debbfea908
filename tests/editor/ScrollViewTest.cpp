#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/gestures/GestureScript.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIDraggablePanel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIWidget.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"
#include "tests/support/GuiTouches.h"

namespace scroll_test {
namespace {

using engine::GameObject;
using engine::Vector2;
using tiko::MenuState;
using tiko::test::Device;
using tiko::test::GuiScreenPoint;
using tiko::test::PlayGesture;
using tiko::test::TestWorld;

// The GUI units of the screen's height.
constexpr float kGuiHeight = 2048.0f;
// The toolkit's spring ends within this of its target.
constexpr float kSettled = 1.0f;

struct Tray {
    const char* name;
    const char* tab;
    MenuState menu;
    const char* panel;
    const char* draggable;
};

const Tray kTrays[] = {
    {"colour picker", "Button_Paint", MenuState::Paint, "Panel_ColorPicker",
     "Panel_DraggableColorPicker"},
    {"stamps", "Button_Stamps", MenuState::Stamps, "Panel_Stamps", "Panel_DraggableStamps"},
    {"face parts", "Button_Faceparts", MenuState::Faceparts, "Panel_FaceStamps",
     "Panel_DraggableFaceStamps"},
};

// Where a tray's contents and its clip lie across the screen, in GUI units.
struct Extent {
    float contentMin, contentMax, clipMin, clipMax;
};

Extent Measure(const Tray& tray) {
    GameObject* draggable = GameObject::Find(tray.draggable);
    GameObject* ui = GameObject::Find("UI");
    const engine::Bounds b =
        engine::UIWidget::CalculateRelativeBounds(ui->transform(), draggable->transform());
    const engine::Rect clip = draggable->GetComponent<engine::UIPanel>()->WorldClipRect();
    return {b.min().x, b.max().x, clip.xMin(), clip.xMax()};
}

float ContentX(const Tray& tray) {
    return Measure(tray).contentMin;
}

bool Swishing() {
    GameObject* g = GameObject::Find("PitchEffectAudioSource");
    auto* source = g ? g->GetComponent<engine::AudioSource>() : nullptr;
    return source && source->isPlaying();
}

struct Editor {
    explicit Editor(const Device& device) : scene(device) {
        engine::PlayerPrefs::SetInt("stampMenuVisitCount", 3);  // no colour wheel over the trays
        ready = scene.loaded && scene.SkipArrival();
        if (!ready) return;
        world().Tap(tiko::test::EditorScene::PointOnCollider("HeadCollider"));
        world().Seconds(1.5f);
        ready = tiko::Game::gameState == tiko::GameState::ZoomedInHead;
    }
    TestWorld& world() { return scene.world; }
    void Open(const Tray& tray) {
        if (tiko::Game::menuState != tray.menu) world().Tap(tray.tab);
        world().Seconds(1.5f);  // the paper is up and the tray at rest
    }
    // A drag along the tray's paper, `dx` pixels sideways and `dy` up.
    void DragTray(const Tray& tray, float fromX, float dx, float dy, float seconds,
                  const std::function<void()>& eachFrame = {}) {
        const Vector2 from{fromX, GuiScreenPoint(GameObject::Find(tray.draggable)).y};
        PlayGesture(
            world(),
            engine::GestureScript::Drag(from, from + Vector2(dx, dy), seconds, world().frameTime()),
            eachFrame);
    }
    tiko::test::EditorScene scene;
    bool ready = false;
};

// A flick glides on after the finger lifts; dragged past either end a tray springs back to it;
// a scroll starts with the swipe sound; a finger moving straight down moves nothing.
TEST(TrayScrolling, FlicksGlideOnAndTheEndsSpringBackWithASwish) {
    Device phone;  // a phone's shape at a quarter of its pixels
    phone.width = 540;
    phone.height = 960;
    Editor editor(phone);
    ASSERT_TRUE(editor.ready);
    TestWorld& world = editor.world();
    const float w = static_cast<float>(phone.width);
    const float guiPerPixel = kGuiHeight / static_cast<float>(phone.height);

    for (const Tray& tray : kTrays) {
        SCOPED_TRACE(tray.name);
        editor.Open(tray);
        ASSERT_EQ(tiko::Game::menuState, tray.menu);

        // Flicked towards its end, the tray runs on past where the finger let go.
        ASSERT_FALSE(Swishing());
        bool swished = false;
        float atLift = 0;
        const float start = ContentX(tray);
        editor.DragTray(tray, 0.8f * w, -0.3f * w, 0, 0.1f, [&] {
            swished = swished || Swishing();
            atLift = ContentX(tray);
        });
        EXPECT_TRUE(swished);
        world.Seconds(1.5f);
        const float after = ContentX(tray);
        EXPECT_LT(atLift, start - 0.25f * w * guiPerPixel);
        EXPECT_LT(after, atLift - 20.0f) << "no glide after the flick";
        Extent e = Measure(tray);
        EXPECT_LE(e.contentMin, e.clipMin + kSettled);
        EXPECT_GE(e.contentMax, e.clipMax - kSettled);

        // Straight down it moves nothing (straight up would pull a stamp out).
        editor.DragTray(tray, 0.5f * w, 0, -0.1f * static_cast<float>(phone.height), 0.3f);
        world.Seconds(1.0f);
        EXPECT_NEAR(ContentX(tray), after, 0.5f);

        // Pulled past the start, it springs back to it.
        for (int i = 0; i < 6 && Measure(tray).contentMin < Measure(tray).clipMin - 1.0f; ++i) {
            editor.DragTray(tray, 0.1f * w, 0.8f * w, 0, 0.6f);
            world.Seconds(0.3f);
        }
        editor.DragTray(tray, 0.1f * w, 0.6f * w, 0, 0.4f, [&] { e = Measure(tray); });
        EXPECT_GT(e.contentMin, e.clipMin + 100.0f) << "not pulled past the start";
        world.Seconds(1.5f);
        e = Measure(tray);
        EXPECT_NEAR(e.contentMin, e.clipMin, kSettled);

        // And past the end.
        for (int i = 0; i < 30 && Measure(tray).contentMax > Measure(tray).clipMax + 1.0f; ++i) {
            editor.DragTray(tray, 0.9f * w, -0.8f * w, 0, 0.15f);
            world.Seconds(0.2f);
        }
        world.Seconds(1.0f);
        editor.DragTray(tray, 0.9f * w, -0.6f * w, 0, 0.4f, [&] { e = Measure(tray); });
        EXPECT_LT(e.contentMax, e.clipMax - 100.0f) << "not pulled past the end";
        world.Seconds(1.5f);
        e = Measure(tray);
        EXPECT_NEAR(e.contentMax, e.clipMax, kSettled);
        world.Seconds(0.5f);  // the last swish dies away
    }
    for (const std::string& err : world.errors()) ADD_FAILURE() << err;
}

// On a screen wider than the colour strip the strip has nowhere to scroll: a drag still swishes
// but moves nothing.
TEST(TrayScrolling, ATrayShorterThanTheScreenSwishesButStaysPut) {
    Device wide;
    wide.width = 1600;
    wide.height = 300;
    Editor editor(wide);
    ASSERT_TRUE(editor.ready);
    TestWorld& world = editor.world();
    const Tray& picker = kTrays[0];
    editor.Open(picker);
    ASSERT_EQ(tiko::Game::menuState, MenuState::Paint);
    const Extent before = Measure(picker);
    ASSERT_LT(before.contentMax - before.contentMin, before.clipMax - before.clipMin);

    bool swished = false;
    float farthest = 0;
    editor.DragTray(picker, 0.6f * static_cast<float>(wide.width), -300, 0, 0.3f, [&] {
        swished = swished || Swishing();
        farthest = std::max(farthest, std::fabs(ContentX(picker) - before.contentMin));
    });
    world.Seconds(1.0f);
    EXPECT_TRUE(swished);
    EXPECT_LT(farthest, 0.01f);
    EXPECT_NEAR(ContentX(picker), before.contentMin, 0.01f);
    for (const std::string& err : world.errors()) ADD_FAILURE() << err;
}

}  // namespace
}  // namespace scroll_test
