// The editor controller and the gesture router on the real editor scene: menus, atlases, the
// camera, the stored switches, and how gestures reach the zoomed body part.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UICheckbox.h"
#include "engine/gui/UIPanel.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/editor/InputManager.h"
#include "src/editor/UserInteraction.h"
#include "src/scenes/EditCharacterScene.h"
#include "src/shared/CameraPoses.h"
#include "src/shared/Game.h"
#include "src/shared/PanelHeights.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFPinchEvent.h"
#include "src/shared/TFTapEvent.h"
#include "src/shared/TFTwistEvent.h"
#include "tests/support/SceneFixture.h"

namespace editor_test {
namespace {

using namespace engine;
using tiko::Game;
using tiko::GameState;
using tiko::MenuState;
using tiko::test::Device;

// Every gesture message that reaches the object it sits on, in order ("Drag 2", ...).
class MessageRecorder : public Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<std::string> log;
    void Drag(const tiko::TFDragEvent& e) {
        // The phase is logged as its number, so the tests look for "Drag 2" while the finger moves
        // and "Drag 3" at the end of a stroke.
        log.push_back("Drag " + std::to_string(static_cast<int>(e.gesture.phase)));
    }
    void GestureEnded() { log.push_back("GestureEnded"); }
    void Pinch(const tiko::TFPinchEvent&) { log.push_back("Pinch"); }
    void Twist(const tiko::TFTwistEvent&) { log.push_back("Twist"); }
    // Compares whole entries: "Drag" alone would match nothing, because each drag entry carries
    // its phase.
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& s : log) n += s == entry;
        return n;
    }
};
// Ties message names to handlers. A handler added to the class needs its own entry here as well.
ENGINE_MESSAGE_TABLE(MessageRecorder, Behaviour, {"Drag", &MessageRecorder::Drag},
                     {"GestureEnded", &MessageRecorder::GestureEnded},
                     {"Pinch", &MessageRecorder::Pinch}, {"Twist", &MessageRecorder::Twist})

Device Tablet() {
    // Height over width is 1.33, which the camera test below expects to count as not tall.
    Device d;
    d.width = 1536;
    d.height = 2048;
    return d;
}

Device Screen(int w, int h) {
    Device d;
    d.width = w;
    d.height = h;
    return d;
}

class EditorController : public tiko::test::SceneFixture {
  protected:
    // The editor on `device`, the character arrived.
    void Open(const Device& device = Tablet()) {
        // A failed ASSERT returns from this helper only; the calling test runs on, so the first
        // failure reported is the one to read.
        ASSERT_TRUE(OpenEditor(device));
        ASSERT_TRUE(SkipArrival());
    }
    void TapPart(const std::string& collider, engine::Vector2 at = {0, 0}) {
        world().Tap(PointOnCollider(collider, at));
    }
    void ZoomOnHeadAndOpen(const std::string& tab) {
        TapPart("HeadCollider");
        // Outlasts the zoom in: the back button test below expects taps to work again 1.32 s after
        // the tap that started it.
        world().Seconds(1.5f);
        world().Tap(tab);
        world().Seconds(0.7f);
    }
    void ZoomOut() {
        ASSERT_TRUE(TapEmptySpace());
        world().Seconds(1.5f);
    }
    // Back out of a zoom (if zoomed in), then out of the editor: the box takes the character
    // away, the screen fades, and the scene before the start menu comes (at most `limit` s).
    bool LeaveTheEditor(float limit = 20.0f) {
        // The Back key goes one step at a time. From a zoom the first press only returns to
        // EditCharacter, and the press below is the one that leaves.
        if (Game::gameState != GameState::EditCharacter) {
            world().Key(KeyCode::Back);
            world().Seconds(1.5f);
        }
        world().Key(KeyCode::Back);
        // Counts the world's own frame time, not real time. EmptyMarker is looked for before each
        // frame, as the sign that the next scene is there.
        for (float t = 0; t < limit; t += world().frameTime()) {
            if (FindAnywhere("EmptyMarker")) return true;
            world().Frames(1);
        }
        return false;
    }
    // Looks the controller up at each call, since a test may open several editors and each scene
    // brings its own.
    static tiko::UserInteraction* ui() { return Controller(); }
};

// ---- The way in and out of a zoom ----

TEST_F(EditorController, BackButtonTakesTapsOnlyAfterTheZoomInIsOver) {
    Open();
    TapPart("HeadCollider");
    // Both waits count from this moment, so the frames used up by the taps and by the short wait
    // between them do not shift the limits of 1.2 and 1.32 s.
    const float zoomTapped = Time::time;
    while (Time::time < zoomTapped + 1.2f) world().Frames(1);
    world().Tap("Button_Back");
    // Kept short so that the clock is still before 1.32 s when the second wait begins.
    world().Seconds(0.05f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead)
        << "the back button took a tap during the zoom";

    while (Time::time < zoomTapped + 1.32f) world().Frames(1);
    world().Tap("Button_Back");
    world().Seconds(1.2f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    ExpectNoErrors();
}

TEST_F(EditorController, InputStaysOffUntilTheCharacterHasArrived) {
    ASSERT_TRUE(OpenEditor(Tablet()));
    world().Seconds(1.0f);
    TapPart("HeadCollider");
    // Long enough for a tap that was merely delayed to show up as a zoom.
    world().Seconds(1.2f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    ASSERT_TRUE(SkipArrival());
    TapPart("HeadCollider");
    // A tenth of a second is enough because the state changes when the zoom begins, not when the
    // camera gets there.
    world().Seconds(0.1f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead);
}

TEST_F(EditorController, CameraSitsFartherBackOnTallScreens) {
    for (const Device& d : {Screen(1080, 1920), Tablet(), Screen(1280, 800)}) {
        SCOPED_TRACE(std::to_string(d.width) + "x" + std::to_string(d.height));
        ASSERT_TRUE(OpenEditor(d));
        world().Frames(2);
        // The cast matters: in whole numbers 1920 / 1080 would be 1. The three screens give about
        // 1.78, 1.33 and 0.63.
        const bool tall =
            static_cast<float>(d.height) / d.width > tiko::CameraPoses::kTallScreenAspect;
        const float z = tiko::CameraPoses::For(GameState::EditCharacter, tall).position.z;
        // Pins the threshold between 1.33 and 1.78, so a changed constant cannot quietly move one
        // of these screens to the other side.
        EXPECT_EQ(tall, d.height == 1920);
        // The camera and the controller's own table are checked separately, as both must agree
        // with CameraPoses.
        EXPECT_FLOAT_EQ(Camera::main()->transform()->position().z, z);
        EXPECT_FLOAT_EQ(ui()->cameraZoomPosDictionary[GameState::EditCharacter].z, z);
    }
}

TEST_F(EditorController, NotchRaisesTheMenuPanels) {
    struct Case {
        float bottomInset;
        int raise;  // 0.7 of the inset, in whole GUI units
    };
    // An inset of 96 gives 67.2, which is cut to 67; no inset must leave the heights as they are.
    for (const Case& c : {Case{0, 0}, Case{96, 67}}) {
        SCOPED_TRACE(c.bottomInset);
        Device phone;
        // The safe area begins above the inset and loses the same amount of height, so it still
        // ends at the top of the screen: 96 + 1824 = 1920.
        phone.safeArea = Rect(0, c.bottomInset, 1080, 1920 - c.bottomInset);
        Open(phone);
        EXPECT_EQ(ui()->MENUPANEL_Y_POSITION_IN, tiko::PanelHeights::kMenuPanelIn + c.raise);
        EXPECT_EQ(ui()->BUTTONPANEL_Y_POSITION_IN, tiko::PanelHeights::kButtonPanelIn + c.raise);
        // The backdrop takes no raise, with or without an inset.
        EXPECT_EQ(ui()->BACKDROP_Y_POSITION_IN, tiko::PanelHeights::kBackdropIn);
        TapPart("BodyCollider");
        world().Seconds(1.5f);
        // The fields above are only targets; these two checks read where the opened panels really
        // come to rest.
        EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"),
                        static_cast<float>(tiko::PanelHeights::kMenuPanelIn + c.raise));
        EXPECT_FLOAT_EQ(LocalY("Panel_ZoomedInChest"),
                        static_cast<float>(tiko::PanelHeights::kButtonPanelIn + c.raise));
    }
}

// ---- Menus ----

TEST_F(EditorController, OpeningTheStampMenuAgainKeepsTheLoadedAtlas) {
    Open();
    ZoomOnHeadAndOpen("Button_Stamps");
    // Holding the pointer keeps this atlas alive, so a freshly loaded one could not turn up at the
    // same address and pass the comparison below.
    auto first = ui()->stampsAtlas1->replacement();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "StampAtlas1");
    world().Tap("Button_Paint");
    world().Seconds(0.7f);
    world().Tap("Button_Stamps");
    world().Seconds(0.7f);
    // Compares the object and not its name, because an atlas loaded a second time would have the
    // same name.
    EXPECT_EQ(ui()->stampsAtlas1->replacement(), first);
    // The stamp menu brings the colour wheel; the picker went down, the stamps came up.
    EXPECT_FLOAT_EQ(LocalY("Panel_Stamps"), static_cast<float>(ui()->MENUPANEL_Y_POSITION_IN));
    EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"),
                    static_cast<float>(ui()->MENUPANEL_Y_POSITION_OUT));
    EXPECT_FLOAT_EQ(FindAnywhere("Panel_ColorWheel")->localPosition().x, ui()->colorWheelOrgPosX);
    EXPECT_TRUE(GameObject::Find("Button_Stamps")->GetComponent<UICheckbox>()->isChecked());
    ExpectNoErrors();
}

TEST_F(EditorController, FacePartMenuOnlyOnTheHead) {
    Open();
    ZoomOnHeadAndOpen("Button_Faceparts");
    ASSERT_EQ(Game::menuState, MenuState::Faceparts);
    ZoomOut();
    TapPart("HeadCollider");
    world().Seconds(1.5f);
    // The menu chosen before zooming out is remembered for the next zoom on the head.
    EXPECT_EQ(Game::menuState, MenuState::Faceparts) << "the head re-opens the face-part menu";
    ZoomOut();
    // The character moves for a moment once the zoom is over; the finger finds the arm where it
    // looks for it when the character stands still again.
    world().Seconds(0.5f);
    TapPart("ArmRCollider", {-0.7f, -0.6f});
    world().Seconds(1.5f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInRightArm);
    // The remembered face-part menu must give way to Paint here.
    EXPECT_EQ(Game::menuState, MenuState::Paint) << "face parts exist only on the head";
}

TEST_F(EditorController, StoredSwitchesGiveMusicAndTheColourWheelsFirstVisits) {
    struct Case {
        int musicEnabled;
        float volume;
        int visitsBefore, visitsAfter;
    };
    // Two openings take the count from 0 to 2, but from 2 only to 3 and from 3 nowhere: it stops
    // at 3.
    for (const Case& c : {Case{1, 1.1f, 0, 2}, Case{0, 0.0f, 2, 3}, Case{1, 1.1f, 3, 3}}) {
        SCOPED_TRACE(c.visitsBefore);
        // The world and the editor are made in separate steps so that the switches can be stored
        // before the editor loads.
        NewWorld(Tablet());
        PlayerPrefs::SetInt("music_enabled", c.musicEnabled);
        PlayerPrefs::SetInt("stampMenuVisitCount", c.visitsBefore);
        ASSERT_TRUE(LoadEditor());
        ASSERT_TRUE(SkipArrival());
        EXPECT_FLOAT_EQ(GameObject::Find("Music")->GetComponent<AudioSource>()->volume, c.volume);
        TapPart("HeadCollider");
        world().Seconds(1.5f);
        for (int visit = 0; visit < 2; ++visit) {
            world().Tap("Button_Stamps");
            world().Seconds(0.7f);
            // Going back to Paint closes the stamp menu, so the next tap on its tab is a new
            // visit.
            world().Tap("Button_Paint");
            world().Seconds(0.7f);
        }
        // The default of -1 sets a missing entry apart from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("stampMenuVisitCount", -1), c.visitsAfter);
    }
}

// ---- Atlases ----

TEST_F(EditorController, AtlasSizesFollowScreenAndMemory) {
    struct Case {
        int w, h, systemMB;
        const char* panel;
        const char* noAlpha;
        const char* stamps2;
        const char* tab;
    };
    // A small screen or little memory is each enough for the small atlases: 1280x800 gets them
    // with 2048 MB, and 1080x1920 gets them with 700 MB though it has the full size with 2048 MB.
    const Case cases[] = {
        {1536, 2048, 2048, "GUI_Panel", "GUI_Panel_NoAlpha", "StampAtlas2", "ToolTab_FaceParts"},
        {1080, 1920, 2048, "GUI_Panel", "GUI_Panel_NoAlpha", "StampAtlas2", "ToolTab_FaceParts"},
        {1280, 800, 2048, "GUI_Panel_Small", "GUI_Panel_NoAlpha_Small", "StampAtlas2_Small",
         "ToolTab_FaceParts_Small"},
        {1080, 1920, 700, "GUI_Panel_Small", "GUI_Panel_NoAlpha_Small", "StampAtlas2_Small",
         "ToolTab_FaceParts_Small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                     std::to_string(c.systemMB) + " MB");
        Device d = Screen(c.w, c.h);
        d.systemMemoryMB = c.systemMB;
        ASSERT_TRUE(OpenEditor(d));
        // The two panel atlases must be in place after these frames, while the character is still
        // arriving.
        world().Frames(2);
        EXPECT_EQ(ui()->guiPanelAtlas->replacement()->name, c.panel);
        EXPECT_EQ(ui()->guiPanelNoAlphaAtlas->replacement()->name, c.noAlpha);
        // The rest waits until the character has arrived.
        ASSERT_TRUE(ui()->facePartsMenuMaterial);
        // The material exists from the start, but its picture is filled in only after the arrival.
        EXPECT_FALSE(ui()->facePartsMenuMaterial->GetTexture("_MainTex"));
        ASSERT_TRUE(SkipArrival());
        ASSERT_TRUE(ui()->stampsAtlas2->replacement());
        EXPECT_EQ(ui()->stampsAtlas2->replacement()->name, c.stamps2);
        auto tab = ui()->facePartsMenuMaterial->GetTexture<Texture2D>("_MainTex");
        ASSERT_TRUE(tab) << "no tab picture for the face-part menu";
        EXPECT_EQ(tab->name, c.tab);
    }
}

TEST_F(EditorController, BackKeyZoomsOutThenLeavesForTheStartMenuWithOnlyTheSmallPanelAtlas) {
    Open();
    ZoomOnHeadAndOpen("Button_Stamps");
    ASSERT_EQ(Game::menuState, MenuState::Stamps);
    // The controller goes with its scene; the atlases and the material are shared resources.
    tiko::UserInteraction* controller = ui();
    // These copies keep the atlases reachable after the controller is gone. The raw controller
    // pointer must not be used once the editor has been left.
    const std::pair<const char*, std::shared_ptr<UIAtlas>> emptied[] = {
        {"guiPanelNoAlphaAtlas", controller->guiPanelNoAlphaAtlas},
        {"stampsAtlas1", controller->stampsAtlas1},
        {"stampsAtlas2", controller->stampsAtlas2},
        {"facePartsAtlas", controller->facePartsAtlas}};
    std::shared_ptr<UIAtlas> guiPanel = controller->guiPanelAtlas;
    ASSERT_TRUE(controller->stampsAtlas1->replacement());
    std::shared_ptr<Material> tabMaterial = controller->facePartsMenuMaterial;
    ASSERT_TRUE(tabMaterial);
    ASSERT_TRUE(tabMaterial->GetTexture("_MainTex"));

    world().Key(KeyCode::Back);
    world().Seconds(1.5f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    // The first Back press must not have begun the way out of the editor as well.
    EXPECT_EQ(FindAnywhere("EmptyMarker"), nullptr);

    // The zoom is already over, so this presses Back just once.
    ASSERT_TRUE(LeaveTheEditor()) << "the editor did not leave for the start menu";
    EXPECT_EQ(guiPanel->replacement()->name, "GUI_Panel_Small");
    EXPECT_TRUE(guiPanel->spriteMaterial()) << "the start menu's buttons have no pictures";
    // The atlas objects live on, but each must now point to EmptyAtlas, so none keeps its large
    // replacement in use.
    for (const auto& [field, atlas] : emptied)
        EXPECT_EQ(atlas->replacement()->name, "EmptyAtlas") << field;
    EXPECT_FALSE(tabMaterial->GetTexture("_MainTex")) << "the tab picture stayed";
    ExpectNoErrors();
}

TEST_F(EditorController, LeavingOnASmallScreenKeepsTheSmallPanelAtlasDrawing) {
    Open(Screen(1280, 800));
    std::shared_ptr<UIAtlas> guiPanel = ui()->guiPanelAtlas;
    auto small = guiPanel->replacement();
    ASSERT_EQ(small->name, "GUI_Panel_Small");
    ASSERT_TRUE(LeaveTheEditor());
    // The small atlas is already the one the start menu needs, so the same object has to stay.
    EXPECT_EQ(guiPanel->replacement(), small);
    // Checked apart from the pointer: an atlas can still be the same object and yet have lost what
    // it draws with.
    EXPECT_TRUE(guiPanel->spriteMaterial()) << "the start menu's buttons have no pictures";
}

TEST_F(EditorController, ComingBackToTheEditorLoadsTheGivenBackAtlasesAfresh) {
    Open();
    ZoomOnHeadAndOpen("Button_Stamps");
    ASSERT_TRUE(LeaveTheEditor());

    // LoadEditor without NewWorld goes on in the same world, where the shared atlases were emptied
    // on the way out; a new world would not test the refill.
    ASSERT_TRUE(LoadEditor());
    ASSERT_TRUE(SkipArrival());
    ZoomOnHeadAndOpen("Button_Stamps");
    // Fetched only now, because the first controller went with its scene.
    tiko::UserInteraction* controller = ui();
    const std::pair<const char*, std::shared_ptr<UIAtlas>> atlases[] = {
        {"guiPanelAtlas", controller->guiPanelAtlas},
        {"guiPanelNoAlphaAtlas", controller->guiPanelNoAlphaAtlas},
        {"stampsAtlas1", controller->stampsAtlas1},
        {"stampsAtlas2", controller->stampsAtlas2}};
    // A name other than EmptyAtlas is not enough: the replacement could be the right one and still
    // have no material to draw with.
    for (const auto& [field, atlas] : atlases) {
        ASSERT_TRUE(atlas->replacement()) << field;
        EXPECT_NE(atlas->replacement()->name, "EmptyAtlas") << field;
        EXPECT_TRUE(atlas->spriteMaterial()) << field << " draws nothing";
    }
    ExpectNoErrors();
}

TEST_F(EditorController, ZoomingOutGivesBackAnAtlasNobodyHolds) {
    Open();
    ZoomOnHeadAndOpen("Button_Stamps");
    ZoomOut();
    // An atlas the reference pointed at before: the stamp menu's reopening replaces it without
    // unloading it, and the end of the zoom in leaves it.
    std::weak_ptr<UIAtlas> saved =
        Resources::Load<UIAtlas>("Textures/Stamps_Small/StampAtlas1_Small");
    // A weak pointer lets the test watch the atlas without keeping it loaded. It is alive here
    // although the test holds no reference.
    ASSERT_FALSE(saved.expired());
    // lock() gives a reference that ends with this statement, so from here on only the
    // controller's atlas and the resource system can hold it.
    ui()->stampsAtlas1->SetReplacement(saved.lock());
    TapPart("HeadCollider");
    world().Seconds(1.5f);
    ASSERT_EQ(Game::menuState, MenuState::Stamps);
    ASSERT_EQ(ui()->stampsAtlas1->replacement()->name, "StampAtlas1");
    // Reopening the menu put StampAtlas1 in its place, yet the old atlas is still loaded; the zoom
    // out below is what gives it back.
    EXPECT_FALSE(saved.expired());

    ZoomOut();
    ASSERT_EQ(Game::gameState, GameState::EditCharacter);
    EXPECT_TRUE(saved.expired()) << "the replaced atlas is still loaded";
    EXPECT_TRUE(ui()->stampsAtlas1->spriteMaterial()) << "the atlas in use went too";
    EXPECT_TRUE(ui()->emptyAtlas);
    // Loading by path must return the very object the controller holds, which shows that the
    // clean-up spared a material still in use.
    EXPECT_EQ(ui()->facePartsMenuMaterial, Resources::Load<Material>("Materials/FacePartSheets"));
}

// ---- Gesture routing ----

TEST_F(EditorController, TapThatEndsADragIsSwallowedOnce) {
    Open();
    const Vector2 head = PointOnCollider("HeadCollider");
    // A short wobble: the recogniser reports a drag and, on release, a tap.
    world().Drag(head, head + Vector2(10, 0), 0.1f);
    world().Seconds(0.2f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    // The same tap now has to work: only the one that ended the drag is dropped, and no block may
    // be left over for the next.
    TapPart("HeadCollider");
    world().Seconds(0.2f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead);
}

TEST_F(EditorController, VerticalDragOnTheZoomedPartPaintsAndHorizontalTurns) {
    Open();
    TapPart("HeadCollider");
    world().Seconds(1.5f);
    // Added once the zoom is over, so the tap that started it is not in the log.
    auto* head = GameObject::Find("HeadCollider")->AddComponent<MessageRecorder>();
    engine::Transform* character = GameObject::Find("Character")->transform();
    const Quaternion facing = character->rotation();
    const Vector2 at = PointOnCollider("HeadCollider");

    // The stroke runs 200 pixels straight up through the middle of the head, so it begins and ends
    // the same distance from the centre.
    world().Drag(at - Vector2(0, 100), at + Vector2(0, 100), 0.4f);
    world().Frames(2);
    // The number of moves depends on the frame rate, so only a lower bound is checked; the end
    // messages below have exact counts.
    EXPECT_GT(head->Count("Drag 2"), 5) << "the strokes did not reach the head";
    EXPECT_EQ(head->Count("Drag 3"), 2) << "the stroke's end and a last step";
    EXPECT_EQ(head->Count("GestureEnded"), 1);
    EXPECT_LT(Quat::Angle(character->rotation(), facing), 0.01f) << "a stroke turned the character";

    // Cleared so that the counts below belong to the sideways drag alone.
    head->log.clear();
    world().Drag(at - Vector2(150, 0), at + Vector2(150, 0), 0.4f);
    world().Frames(2);
    EXPECT_EQ(head->Count("Drag 2"), 0) << "a sideways drag painted";
    // The turn is measured after a further half second, against the facing stored before both
    // drags; the stroke above has been shown to leave it unchanged.
    world().Seconds(0.5f);
    EXPECT_GT(Quat::Angle(character->rotation(), facing), 5.0f)
        << "a sideways drag did not turn the character";
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead) << "a drag across the head zoomed out";
}

TEST_F(EditorController, LiftingTheLastFingerEndsTheSelectedObjectsGesture) {
    Open();
    TapPart("HeadCollider");
    world().Seconds(1.5f);
    auto* head = GameObject::Find("HeadCollider")->AddComponent<MessageRecorder>();
    const Vector2 at = PointOnCollider("HeadCollider");
    world().Pinch(at, 200);
    world().Frames(2);
    EXPECT_GT(head->Count("Pinch"), 1);
    // Two fingers lift but one message is expected, so the end must hang on the last finger and
    // not on each.
    EXPECT_EQ(head->Count("GestureEnded"), 1);
    EXPECT_EQ(Router()->numberOfFingers, 0);
    // The selection has to be cleared too, or the next gesture would start with the old object
    // still chosen.
    EXPECT_FALSE(Router()->selectedObject);

    head->log.clear();
    world().Twist(at, 45);
    world().Frames(2);
    EXPECT_GT(head->Count("Twist"), 1);
    // The log was emptied before the twist, so a pinch found here would mean that turning two
    // fingers was also taken for a pinch.
    EXPECT_EQ(head->Count("Pinch"), 0);
    EXPECT_EQ(head->Count("GestureEnded"), 1);
    EXPECT_FALSE(Router()->selectedObject);
}

}  // namespace
}  // namespace editor_test
