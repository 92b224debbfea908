#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIPanel.h"
#include "engine/physics/Collider.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/editor/UndoButtons.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/UndoHistory.h"
#include "src/persistence/FriendFaceParts.h"
#include "src/persistence/FriendGallery.h"
#include "src/shared/Game.h"
#include "src/shared/Layers.h"
#include "tests/support/EditorScene.h"
#include "tests/support/GuiTouches.h"

namespace scene_test {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using tiko::FaceStamps;
using tiko::Game;
using tiko::GameState;
using tiko::MenuState;
using tiko::SetupCharacterTextures;
using tiko::UndoButtons;
using tiko::UndoHistory;
using tiko::test::Device;
using tiko::test::EditorScene;
using tiko::test::TestWorld;

struct Face {
    std::string name;
    engine::Vector3 position;
    bool flipX;
    bool operator==(const Face&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Face& f) {
    return os << f.name << " at (" << f.position.x << ", " << f.position.y << ", " << f.position.z
              << ")" << (f.flipX ? " mirrored" : "");
}

// Everything an act on the head can change: both surfaces texel for texel and the face parts.
struct Head {
    std::vector<Color32> paint, stamps;
    std::vector<Face> faces;

    static Head Now() {
        Head h;
        h.paint = SetupCharacterTextures::PaintTextureOf("Head")->pixels32();
        h.stamps = TestWorld::ReadBack(SetupCharacterTextures::StampSurfaceOf("Head").get());
        for (const auto& ref : FaceStamps::faceStamps) {
            GameObject* g = ref.get();
            if (!g) continue;
            h.faces.push_back({g->name(), g->transform()->localPosition(),
                               g->GetComponent<tiko::FaceStampPaint>()->flipX});
        }
        return h;
    }
};

// Texels that differ, so a failure says how far off it is rather than printing megabytes.
int Differ(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += !(a[i] == b[i]);
    return n;
}

void ExpectSame(const Head& now, const Head& want, const std::string& when) {
    EXPECT_EQ(Differ(now.paint, want.paint), 0) << "paint texels off " << when;
    EXPECT_EQ(Differ(now.stamps, want.stamps), 0) << "stamp texels off " << when;
    EXPECT_EQ(now.faces, want.faces) << "face parts " << when;
}

float Alpha(const char* button) {
    return GameObject::Find(button)->GetComponent<engine::UIPanel>()->alpha();
}

// The editor on the phone, zoomed on the head with the paint menu open.
struct UndoScene {
    EditorScene scene{Device{}};
    TestWorld& world = scene.world;
    bool ready = false;
    UndoScene() {
        if (!scene.SkipArrival()) return;
        world.Tap(EditorScene::PointOnCollider("HeadCollider"));
        world.Seconds(1.5f);
        ready = Game::gameState == GameState::ZoomedInHead && Game::menuState == MenuState::Paint;
    }
    static Vector2 On(Vector2 at) { return EditorScene::PointOnCollider("HeadCollider", at); }
    void Stroke(float fromY, float toY) {
        world.Drag(On({0.05f, fromY}), On({0.05f, toY}), 0.4f);
        world.Frames(2);
    }
    void OpenMenu(const char* tab) {
        world.Tap(tab);
        world.Seconds(1.0f);
        if (tiko::ColorSelectWheelMain::isOpen) {
            world.Tap("WheelPivotButton");
            world.Seconds(1.0f);
        }
    }
    // The stamp lands 120 pixels above the finger.
    void Press(const char* button, Vector2 on) {
        world.Drag(world.PointOf(button), On(on) - Vector2(0, 120), 0.6f);
        world.Frames(2);
    }
    void Place(const char* button, Vector2 on) {
        world.Drag(world.PointOf(button), On(on) - Vector2(0, 100), 0.6f);
        world.Frames(2);
    }
    // The worker packs and unpacks the kept texels between taps, as it has the time to do.
    void Undo() {
        if (UndoHistory* history = UndoHistory::Current()) history->WaitForWorker();
        world.Tap("Button_Undo");
        world.Frames(2);
    }
    void Redo() {
        if (UndoHistory* history = UndoHistory::Current()) history->WaitForWorker();
        world.Tap("Button_Redo");
        world.Frames(2);
    }
};

TEST(UndoScene, EveryActUndoesToTheTexelAndRedoesAndANewActClearsRedoAndZoomOutSavesWhatIsShown) {
    UndoScene s;
    ASSERT_TRUE(s.ready);
    UndoHistory* history = UndoHistory::Current();
    ASSERT_TRUE(history);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_NEAR(Alpha("Button_Undo"), UndoButtons::kFadedAlpha, 1e-3) << "nothing to undo yet";
    EXPECT_EQ(Alpha("Button_Redo"), 0.0f) << "redo shows only once something was undone";

    // Two strokes, two stamps, an eye placed and mirrored: the head before each act.
    std::vector<Head> before;
    before.push_back(Head::Now());
    s.Stroke(-0.5f, -0.2f);
    before.push_back(Head::Now());
    s.Stroke(0.1f, 0.4f);
    before.push_back(Head::Now());
    s.OpenMenu("Button_Stamps");
    ASSERT_EQ(Game::menuState, MenuState::Stamps);
    s.Press("StampButton_2", {-0.3f, 0.1f});
    before.push_back(Head::Now());
    s.Press("StampButton_5", {0.3f, -0.2f});
    before.push_back(Head::Now());
    s.OpenMenu("Button_Faceparts");
    ASSERT_EQ(Game::menuState, MenuState::Faceparts);
    s.Place("Eye_3", {-0.25f, 0.05f});
    ASSERT_EQ(FaceStamps::faceStamps.size(), 1u);
    GameObject* eye = FaceStamps::faceStamps[0].get();
    const bool mirroredWhenPlaced = eye->GetComponent<tiko::FaceStampPaint>()->flipX;
    before.push_back(Head::Now());
    const engine::Vector3 eyeOnScreen =
        engine::Camera::main()->WorldToScreenPoint(eye->transform()->position());
    s.world.Tap(Vector2(eyeOnScreen.x, eyeOnScreen.y));
    s.world.Frames(2);
    ASSERT_EQ(FaceStamps::faceStamps.size(), 1u);
    EXPECT_NE(eye->GetComponent<tiko::FaceStampPaint>()->flipX, mirroredWhenPlaced)
        << "a tap mirrors the eye on the head";
    const Head last = Head::Now();
    for (size_t i = 1; i < before.size(); ++i)
        ASSERT_FALSE(Differ(before[i].paint, before[i - 1].paint) == 0 &&
                     Differ(before[i].stamps, before[i - 1].stamps) == 0 &&
                     before[i].faces == before[i - 1].faces)
            << "act " << i << " changed nothing";
    EXPECT_EQ(history->steps(), 6);
    EXPECT_EQ(Alpha("Button_Undo"), 1.0f);
    EXPECT_EQ(Alpha("Button_Redo"), 0.0f);

    // Undo, one act at a time, back to the head as it was before each.
    for (size_t i = before.size(); i-- > 0;) {
        s.Undo();
        ExpectSame(Head::Now(), before[i], "after undoing act " + std::to_string(i + 1));
        EXPECT_EQ(Game::gameState, GameState::ZoomedInHead);
    }
    EXPECT_FALSE(history->CanUndo());
    EXPECT_NEAR(Alpha("Button_Undo"), UndoButtons::kFadedAlpha, 1e-3);
    EXPECT_EQ(Alpha("Button_Redo"), 1.0f);
    // A tap on the faded undo does nothing, and does not fall through to zoom out.
    s.Undo();
    ExpectSame(Head::Now(), before[0], "after an undo with nothing left");
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead);

    // Redo brings each back exactly.
    for (size_t i = 1; i <= before.size(); ++i) {
        s.Redo();
        ExpectSame(Head::Now(), i < before.size() ? before[i] : last,
                   "after redoing act " + std::to_string(i));
    }
    EXPECT_FALSE(history->CanRedo());
    EXPECT_NEAR(Alpha("Button_Redo"), UndoButtons::kFadedAlpha, 1e-3);
    EXPECT_EQ(Alpha("Button_Undo"), 1.0f);

    // Two undos, then a new act: nothing is left to redo.
    s.Undo();
    s.Undo();
    ExpectSame(Head::Now(), before[4], "after two undos");
    ASSERT_TRUE(history->CanRedo());
    s.Place("Eye_1", {0.25f, 0.05f});
    EXPECT_FALSE(history->CanRedo());
    EXPECT_NEAR(Alpha("Button_Redo"), UndoButtons::kFadedAlpha, 1e-3);
    s.Redo();
    EXPECT_EQ(Head::Now().faces.size(), 1u) << "redo after a new act brings nothing back";
    const Head shown = Head::Now();

    // Zooming out saves exactly what is shown.
    s.world.Tap("Button_Back");
    s.world.Seconds(1.5f);
    ASSERT_EQ(Game::gameState, GameState::EditCharacter);
    engine::BackgroundFileWriter::WaitIdle();
    // The character is saved as a friend of the gallery, in its own folder.
    const std::filesystem::path folder =
        tiko::FriendGallery::FolderOf(tiko::FriendGallery::Current());
    auto read = [&](const char* file) {
        std::ifstream in(folder / file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        engine::Texture2D t(2, 2);
        EXPECT_TRUE(t.LoadImage(bytes)) << file;
        return t.GetPixels32();
    };
    EXPECT_EQ(Differ(read("Head_paint.png"), shown.paint), 0);
    EXPECT_EQ(Differ(read("Head_stamps.png"), shown.stamps), 0);
    std::vector<tiko::FacePartRecord> saved;
    std::string error;
    ASSERT_EQ(tiko::FriendFaceParts::Read((folder / tiko::FriendFaceParts::kFileName).string(),
                                          saved, error),
              tiko::FriendFaceParts::ReadResult::Read)
        << error;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ((Face{saved[0].name, saved[0].localPosition, saved[0].flipX}), shown.faces[0]);
    EXPECT_EQ(Alpha("Button_Undo"), 0.0f) << "the buttons leave with the zoom";
    EXPECT_FALSE(history->CanUndo()) << "the next visit starts afresh";
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

// A stamp picked up again and moved is one act: undo puts it back where it was pressed first.
TEST(UndoScene, AStampPickedUpAndPressedElsewhereUndoesToItsFirstPlace) {
    UndoScene s;
    ASSERT_TRUE(s.ready);
    s.OpenMenu("Button_Stamps");
    const Head empty = Head::Now();
    const Vector2 first = UndoScene::On({-0.2f, 0.1f});
    s.Press("StampButton_3", {-0.2f, 0.1f});
    const Head pressed = Head::Now();
    ASSERT_NE(Differ(pressed.stamps, empty.stamps), 0) << "pressed";
    // Touch the lying stamp and drag it elsewhere (the stamp is held 120 above the finger).
    s.world.Drag(first, UndoScene::On({0.3f, -0.1f}) - Vector2(0, 120), 0.5f);
    s.world.Frames(2);
    const Head moved = Head::Now();
    ASSERT_NE(Differ(moved.stamps, pressed.stamps), 0);
    UndoHistory* history = UndoHistory::Current();
    EXPECT_EQ(history->steps(), 2);
    s.Undo();
    ExpectSame(Head::Now(), pressed, "after undoing the move");
    s.Undo();
    ExpectSame(Head::Now(), empty, "after undoing the pressing");
    // The undone stamp cannot be picked up from where it lay.
    s.world.Drag(first, UndoScene::On({0.3f, 0.3f}) - Vector2(0, 120), 0.5f);
    s.world.Frames(2);
    ExpectSame(Head::Now(), empty, "after touching where the undone stamp was");
    s.Redo();
    s.Redo();
    ExpectSame(Head::Now(), moved, "after redoing both");
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

// A face part moved, then dropped off the head: undo brings it back where it was moved to (a new
// object of the same name, as the dropped one is gone), then where it was placed, then none.
TEST(UndoScene, AFacePartMovedAndDroppedOffTheHeadComesBackStepByStep) {
    UndoScene s;
    ASSERT_TRUE(s.ready);
    s.OpenMenu("Button_Faceparts");
    s.Place("Eye_2", {-0.2f, 0.05f});
    const Head placed = Head::Now();
    ASSERT_EQ(placed.faces.size(), 1u);
    auto onScreen = [] {
        GameObject* eye = FaceStamps::faceStamps.at(0).get();
        const engine::Vector3 p =
            engine::Camera::main()->WorldToScreenPoint(eye->transform()->position());
        return Vector2(p.x, p.y);
    };
    Vector2 at = onScreen();
    s.world.Drag(at, at + Vector2(60, -80), 0.4f);
    s.world.Frames(2);
    const Head moved = Head::Now();
    ASSERT_EQ(moved.faces.size(), 1u);
    ASSERT_NE(moved.faces, placed.faces);
    // Off the head, into the air beside it: it falls away and is gone.
    at = onScreen();
    s.world.Drag(at, {0.97f * static_cast<float>(engine::Screen::width()), at.y}, 0.4f);
    s.world.Seconds(1.0f);
    ASSERT_TRUE(Head::Now().faces.empty());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Eye").size(), 0u);
    EXPECT_EQ(UndoHistory::Current()->steps(), 3);

    s.Undo();
    ExpectSame(Head::Now(), moved, "after undoing the drop");
    EXPECT_EQ(FaceStamps::faceStamps.at(0)->layer(), 15) << "on the head again";
    s.Undo();
    ExpectSame(Head::Now(), placed, "after undoing the move");
    s.Undo();
    EXPECT_TRUE(Head::Now().faces.empty());
    s.world.Frames(2);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Eye").size(), 0u) << "no eye left behind";
    s.Redo();
    s.Redo();
    ExpectSame(Head::Now(), moved, "after redoing the placing and the move");
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

// Where the buttons sit on the phone and both tablets: at least 9 mm by the screen's dpi, clear
// of every other thing that takes a touch in each zoom and menu.
struct Screen {
    const char* name;
    Device device;
    static Device Of(int width, int height, float dpi) {
        Device d;
        d.width = width;
        d.height = height;
        d.dpi = dpi;
        return d;
    }
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name << " " << s.device.width << " x " << s.device.height << " at " << s.device.dpi
        << " dpi";
}
class UndoLayout : public testing::TestWithParam<Screen> {};

// Every collider the GUI camera sees that is switched on now.
std::vector<engine::Collider*> GuiColliders() {
    std::vector<engine::Collider*> all;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>())
            if (c->gameObject()->layer() == tiko::Layers::kGui) all.push_back(c);
    return all;
}

TEST_P(UndoLayout, BothButtonsAreLargeEnoughAndCoverNothingElseInEveryZoom) {
    EditorScene scene(GetParam().device);
    TestWorld& world = scene.world;
    ASSERT_TRUE(scene.SkipArrival());
    const float dpi = GetParam().device.dpi;
    const float nineMillimetres = 9.0f / 25.4f * dpi;
    GameObject* undo = GameObject::Find("Button_Undo");
    GameObject* redo = GameObject::Find("Button_Redo");
    ASSERT_TRUE(undo && redo);

    struct Visit {
        const char* collider;
        GameState state;
        std::vector<const char*> menus;
    };
    const Visit visits[] = {
        {"HeadCollider",
         GameState::ZoomedInHead,
         {"Button_Paint", "Button_Stamps", "Button_Faceparts"}},
        {"ArmLCollider", GameState::ZoomedInLeftArm, {"Button_Paint", "Button_Stamps"}},
        {"LegLCollider", GameState::ZoomedInLegs, {"Button_Paint", "Button_Stamps"}},
    };
    for (const Visit& v : visits) {
        world.Tap(EditorScene::PointOnCollider(v.collider, {0, -0.5f}));
        world.Seconds(1.5f);
        ASSERT_EQ(Game::gameState, v.state) << v.collider;
        // Something undone, so that redo shows too.
        world.Tap("Button_Paint");
        world.Seconds(1.0f);
        world.Drag(EditorScene::PointOnCollider(v.collider, {0, -0.4f}),
                   EditorScene::PointOnCollider(v.collider, {0, 0.4f}), 0.4f);
        world.Tap("Button_Undo");
        world.Frames(2);
        for (const char* menu : v.menus) {
            world.Tap(menu);
            world.Seconds(1.0f);
            for (GameObject* button : {undo, redo}) {
                ASSERT_TRUE(button->GetComponent<engine::Collider>()->enabled())
                    << button->name() << " in " << v.collider << " with " << menu;
                const engine::Rect r = tiko::test::GuiScreenRect(button);
                EXPECT_GE(std::min(r.width, r.height), nineMillimetres) << button->name();
                EXPECT_GE(r.x, 0);
                EXPECT_LE(r.x + r.width, static_cast<float>(GetParam().device.width));
                EXPECT_LE(r.y + r.height, static_cast<float>(GetParam().device.height));
                // The back button, the open menu's paper (its tray's catcher) and its tabs are
                // among what the buttons must leave free.
                std::vector<std::string> checked;
                for (engine::Collider* other : GuiColliders()) {
                    GameObject* g = other->gameObject();
                    if (g == undo || g == redo || !other->enabled() || !g->activeInHierarchy())
                        continue;
                    checked.push_back(g->name());
                    const engine::Rect o = tiko::test::GuiScreenRect(g);
                    EXPECT_FALSE(o.Overlaps(r)) << button->name() << " covers " << g->name()
                                                << " in " << v.collider << " with " << menu;
                }
                for (const char* must : {"Button_Back", menu})
                    EXPECT_NE(std::find(checked.begin(), checked.end(), must), checked.end())
                        << must << " was not looked at";
            }
        }
        world.Tap("Button_Back");
        world.Seconds(1.5f);
    }
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, UndoLayout,
                         testing::Values(Screen{"Phone", Screen::Of(1080, 1920, 320)},
                                         Screen{"TabletPortrait", Screen::Of(1536, 2048, 264)},
                                         Screen{"TabletLandscape", Screen::Of(1280, 800, 213)},
                                         Screen{"DenseLandscape", Screen::Of(1280, 800, 320)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_test
