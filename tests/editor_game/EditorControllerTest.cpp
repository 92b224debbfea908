#include <unistd.h>

#include <cmath>

#include "engine/graphics/Texture2D.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Resources.h"
#include "tests/editor_game/EditorFixture.h"

namespace editor_test {
namespace {

// The top right corner: no button and, in every zoom, no body part.
Vector2 EmptySpace() {
    return {Screen::width() * 0.99f, Screen::height() * 0.99f};
}

void ExpectCameraAt(const Vector3& pos, const Vector3& euler) {
    engine::Transform* cam = Camera::main()->transform();
    EXPECT_NEAR(cam->position().x, pos.x, 1e-4f);
    EXPECT_NEAR(cam->position().y, pos.y, 1e-4f);
    EXPECT_NEAR(cam->position().z, pos.z, 1e-4f);
    float angle = Quat::Angle(cam->rotation(), Quat::Euler(euler));
    EXPECT_LT(angle, 0.05f) << "camera is " << angle << " degrees off";
}

struct ZoomCase {
    const char* collider;
    GameState state;
    Vector3 position;
    Vector3 rotation;
    const char* buttonPanel;
};

class ZoomTest : public EditorTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, TapZoomsInWithPanelsUpAndEmptySpaceZoomsBack) {
    const ZoomCase& c = GetParam();
    Load();
    Arrive();
    TapOn(c.collider);
    Seconds(1.5f);
    EXPECT_EQ(Game::gameState, c.state);
    EXPECT_EQ(Game::menuState, MenuState::Paint);
    ExpectCameraAt(c.position, c.rotation);
    EXPECT_FLOAT_EQ(LocalY(c.buttonPanel), ui->BUTTONPANEL_Y_POSITION_IN);
    EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"), ui->MENUPANEL_Y_POSITION_IN);
    EXPECT_FLOAT_EQ(LocalY("Sprite (PanelBackdrop)"), ui->BACKDROP_Y_POSITION_IN);
    EXPECT_FLOAT_EQ(LocalY("Panel_Bottom"), -530.0f);
    EXPECT_FLOAT_EQ(GameObject::Find("Button_Back")->GetComponent<UIPanel>()->alpha(), 1.0f);
    EXPECT_TRUE(GameObject::Find("Panel_ColorPicker")->activeSelf());
    EXPECT_FALSE(FindAnywhere("Panel_Stamps")->gameObject()->activeSelf());

    TapAt(EmptySpace());
    Seconds(1.5f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    EXPECT_EQ(Game::menuState, MenuState::None);
    ExpectCameraAt({0, 0.3f, -0.76f}, {0, 0, 0});
    EXPECT_FLOAT_EQ(LocalY(c.buttonPanel), ui->BUTTONPANEL_Y_POSITION_OUT);
    EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"), ui->MENUPANEL_Y_POSITION_OUT);
    EXPECT_FLOAT_EQ(LocalY("Sprite (PanelBackdrop)"), ui->BACKDROP_Y_POSITION_OUT);
    EXPECT_FLOAT_EQ(LocalY("Panel_Bottom"), -30.0f);
    EXPECT_FLOAT_EQ(GameObject::Find("Button_Back")->GetComponent<UIPanel>()->alpha(), 0.0f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(EachBodyPart, ZoomTest,
                         ::testing::Values(ZoomCase{"HeadCollider",
                                                    GameState::ZoomedInHead,
                                                    {0, 0.33f, -0.55f},
                                                    {0, 0, 0},
                                                    "Panel_ZoomedInHead"},
                                           ZoomCase{"BodyCollider",
                                                    GameState::ZoomedInBody,
                                                    {0, 0.231f, -0.41f},
                                                    {0, 0, 0},
                                                    "Panel_ZoomedInChest"},
                                           ZoomCase{"LegLCollider",
                                                    GameState::ZoomedInLegs,
                                                    {0, 0.205f, -0.287f},
                                                    {9.6f, 0, 0},
                                                    "Panel_ZoomedInChest"},
                                           ZoomCase{"ArmLCollider",
                                                    GameState::ZoomedInLeftArm,
                                                    {0.01f, 0.186f, -0.4f},
                                                    {0, 0, 0},
                                                    "Panel_ZoomedInChest"},
                                           ZoomCase{"ArmRCollider",
                                                    GameState::ZoomedInRightArm,
                                                    {-0.01f, 0.186f, -0.4f},
                                                    {0, 0, 0},
                                                    "Panel_ZoomedInChest"}),
                         [](const auto& info) { return std::string(info.param.collider); });

TEST_F(EditorTest, BackButtonTakesTapsOnlyAfterTheZoomInIsOver) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    const float zoomTapped = Time::time;
    while (Time::time < zoomTapped + 1.2f) Frames(1);
    auto* back = GameObject::Find("Button_Back")->GetComponent<MessageRecorder>();
    TapOn("Button_Back");
    Seconds(0.05f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead)
        << "the back button took a tap during the zoom";
    EXPECT_EQ(back->Count("Tap"), 0);

    while (Time::time < zoomTapped + 1.32f) Frames(1);
    TapOn("Button_Back");
    Seconds(1.2f);
    EXPECT_EQ(back->Count("Tap"), 1);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
}

TEST_F(EditorTest, InputStaysOffUntilTheCharacterHasArrived) {
    Load();
    TapOn("HeadCollider");
    Seconds(1.2f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    Arrive();
    TapOn("HeadCollider");
    Seconds(0.1f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead);
}

TEST_F(EditorTest, TappingTheOtherLegWhileOnTheLegsDoesNothing) {
    Load();
    Arrive();
    TapOn("LegLCollider");
    Seconds(1.5f);
    ASSERT_EQ(Game::gameState, GameState::ZoomedInLegs);
    const Vector3 before = Camera::main()->transform()->position();
    TapOn("LegRCollider");
    Seconds(1.5f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInLegs);
    EXPECT_EQ(Camera::main()->transform()->position(), before);
    EXPECT_EQ(ui->selectedBodyPart->name(), "LegLCollider");
}

TEST_F(EditorTest, BackKeyZoomsOutThenLeavesForTheStartMenuWithOnlyTheSmallPanelAtlas) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    TapOn("Button_Stamps");
    Seconds(0.7f);
    ASSERT_EQ(Game::menuState, MenuState::Stamps);
    ASSERT_TRUE(stampsAtlas1->replacement());
    // The controller goes with its scene; the material is the shared resource.
    std::shared_ptr<Material> tabMaterial = ui->facePartsMenuMaterial;
    ASSERT_TRUE(tabMaterial);
    ASSERT_TRUE(tabMaterial->GetTexture("_MainTex"));

    Play(GestureScript::Key(KeyCode::Back));
    Seconds(1.5f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    EXPECT_EQ(FindAnywhere("EmptyMarker"), nullptr);

    Play(GestureScript::Key(KeyCode::Back));
    Seconds(1.5f);
    EXPECT_NE(FindAnywhere("EmptyMarker"), nullptr)
        << "the editor did not leave for the start menu";
    EXPECT_EQ(guiPanelAtlas->replacement()->name, "GUI_Panel_Small");
    EXPECT_TRUE(guiPanelAtlas->spriteMaterial()) << "the start menu's buttons have no pictures";
    for (auto* atlas : {&guiPanelNoAlphaAtlas, &stampsAtlas1, &stampsAtlas2, &facePartsAtlas})
        EXPECT_EQ((*atlas)->replacement()->name, "EmptyAtlas") << (*atlas)->name;
    EXPECT_FALSE(tabMaterial->GetTexture("_MainTex")) << "the tab picture stayed";
}

TEST_F(EditorTest, LeavingOnASmallScreenKeepsTheSmallPanelAtlasDrawing) {
    SetScreen(1280, 800);
    Load();
    Arrive();
    auto small = guiPanelAtlas->replacement();
    ASSERT_EQ(small->name, "GUI_Panel_Small");
    Play(GestureScript::Key(KeyCode::Back));
    Seconds(1.5f);
    ASSERT_NE(FindAnywhere("EmptyMarker"), nullptr);
    EXPECT_EQ(guiPanelAtlas->replacement(), small);
    EXPECT_TRUE(guiPanelAtlas->spriteMaterial()) << "the start menu's buttons have no pictures";
}

TEST_F(EditorTest, ComingBackToTheEditorLoadsTheGivenBackAtlasesAfresh) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    TapOn("Button_Stamps");
    Seconds(0.7f);
    Play(GestureScript::Key(KeyCode::Back));
    Seconds(1.5f);
    Play(GestureScript::Key(KeyCode::Back));
    Seconds(1.5f);
    ASSERT_NE(FindAnywhere("EmptyMarker"), nullptr);

    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    TapOn("Button_Stamps");
    Seconds(0.7f);
    for (auto* atlas : {&guiPanelAtlas, &guiPanelNoAlphaAtlas, &stampsAtlas1, &stampsAtlas2}) {
        ASSERT_TRUE((*atlas)->replacement()) << (*atlas)->name;
        EXPECT_NE((*atlas)->replacement()->name, "EmptyAtlas") << (*atlas)->name;
        EXPECT_TRUE((*atlas)->spriteMaterial()) << (*atlas)->name << " draws nothing";
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EditorTest, ZoomingOutGivesBackAnAtlasNobodyHolds) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    TapOn("Button_Stamps");
    Seconds(0.7f);
    TapAt(EmptySpace());
    Seconds(1.5f);
    // An atlas the reference pointed at before: the stamp menu's reopening replaces it without
    // unloading it, and the end of the zoom in leaves it.
    std::weak_ptr<UIAtlas> saved =
        Resources::Load<UIAtlas>("Textures/Stamps_Small/StampAtlas1_Small");
    ASSERT_FALSE(saved.expired());
    stampsAtlas1->SetReplacement(saved.lock());
    TapOn("HeadCollider");
    Seconds(1.5f);
    ASSERT_EQ(Game::menuState, MenuState::Stamps);
    ASSERT_EQ(stampsAtlas1->replacement()->name, "StampAtlas1");
    EXPECT_FALSE(saved.expired());

    TapAt(EmptySpace());
    Seconds(1.5f);
    ASSERT_EQ(Game::gameState, GameState::EditCharacter);
    EXPECT_TRUE(saved.expired()) << "the replaced atlas is still loaded";
    EXPECT_TRUE(stampsAtlas1->spriteMaterial()) << "the atlas in use went too";
    EXPECT_TRUE(ui->emptyAtlas);
    EXPECT_EQ(ui->facePartsMenuMaterial, Resources::Load<Material>("Materials/FacePartSheets"));
}

TEST_F(EditorTest, CameraSitsFartherBackOnTallScreens) {
    struct Case {
        int w, h;
        float z;
    };
    for (const Case& c :
         {Case{1080, 1920, -0.9f}, Case{1536, 2048, -0.76f}, Case{1280, 800, -0.76f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ResetStatics();
        SetScreen(c.w, c.h);
        Load();
        EXPECT_FLOAT_EQ(Camera::main()->transform()->position().z, c.z);
        EXPECT_FLOAT_EQ(ui->cameraZoomPosDictionary[GameState::EditCharacter].z, c.z);
    }
}

TEST_F(EditorTest, NotchRaisesTheMenuPanels) {
    struct Case {
        float bottomInset;
        int raise;
    };
    for (const Case& c : {Case{0, 0}, Case{96, 67}}) {
        SCOPED_TRACE(c.bottomInset);
        ResetStatics();
        SetScreen(1080, 1920);
        Load({Rect(0, c.bottomInset, 1080, 1920 - c.bottomInset)});
        Arrive();
        EXPECT_EQ(ui->MENUPANEL_Y_POSITION_IN, -790 + c.raise);
        EXPECT_EQ(ui->BUTTONPANEL_Y_POSITION_IN, -790 + c.raise);
        EXPECT_EQ(ui->BACKDROP_Y_POSITION_IN, -1034);
        TapOn("BodyCollider");
        Seconds(1.5f);
        EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"), -790.0f + c.raise);
        EXPECT_FLOAT_EQ(LocalY("Panel_ZoomedInChest"), -790.0f + c.raise);
    }
}

TEST_F(EditorTest, AtlasSizesFollowScreenAndMemory) {
    struct Case {
        int w, h, systemMB;
        const char* panel;
        const char* noAlpha;
        const char* stamps2;
        const char* tab;
    };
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
        ResetStatics();
        SetScreen(c.w, c.h);
        SystemInfo::SetSystemMemorySize(c.systemMB);
        Load();
        Arrive();
        EXPECT_EQ(guiPanelAtlas->replacement()->name, c.panel);
        EXPECT_EQ(guiPanelNoAlphaAtlas->replacement()->name, c.noAlpha);
        ASSERT_TRUE(ui->facePartsMenuMaterial);
        EXPECT_FALSE(ui->facePartsMenuMaterial->GetTexture("_MainTex"));
        TapOn("HeadCollider");
        Seconds(1.5f);
        ASSERT_TRUE(stampsAtlas2->replacement());
        EXPECT_EQ(stampsAtlas2->replacement()->name, c.stamps2);
        auto tab = ui->facePartsMenuMaterial->GetTexture<Texture2D>("_MainTex");
        ASSERT_TRUE(tab) << "no tab picture for the face-part menu";
        EXPECT_EQ(tab->name, c.tab);
    }
}

TEST_F(EditorTest, OpeningTheStampMenuAgainKeepsTheLoadedAtlas) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    TapOn("Button_Stamps");
    Seconds(0.7f);
    auto first = stampsAtlas1->replacement();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "StampAtlas1");
    TapOn("Button_Paint");
    Seconds(0.7f);
    TapOn("Button_Stamps");
    Seconds(0.7f);
    EXPECT_EQ(stampsAtlas1->replacement(), first);
    // The stamp menu brings the colour wheel; the picker went down, the stamps came up.
    EXPECT_FLOAT_EQ(LocalY("Panel_Stamps"), ui->MENUPANEL_Y_POSITION_IN);
    EXPECT_FLOAT_EQ(LocalY("Panel_ColorPicker"), ui->MENUPANEL_Y_POSITION_OUT);
    EXPECT_FLOAT_EQ(FindAnywhere("Panel_ColorWheel")->localPosition().x, 700.0f);
    EXPECT_TRUE(GameObject::Find("Button_Stamps")->GetComponent<UICheckbox>()->isChecked());
}

TEST_F(EditorTest, FacePartMenuOnlyOnTheHead) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    TapOn("Button_Faceparts");
    Seconds(0.7f);
    ASSERT_EQ(Game::menuState, MenuState::Faceparts);
    TapAt(EmptySpace());
    Seconds(1.5f);
    TapOn("HeadCollider");
    Seconds(1.5f);
    EXPECT_EQ(Game::menuState, MenuState::Faceparts) << "the head re-opens the face-part menu";
    TapAt(EmptySpace());
    Seconds(1.5f);
    TapOn("ArmRCollider");
    Seconds(1.5f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInRightArm);
    EXPECT_EQ(Game::menuState, MenuState::Paint) << "face parts exist only on the head";
}

TEST_F(EditorTest, StoredSwitchesGiveMusicAndTheColourWheelsFirstVisits) {
    struct Case {
        int musicEnabled;
        float volume;
        int visitsBefore, visitsAfter;
    };
    for (const Case& c : {Case{1, 1.1f, 0, 2}, Case{0, 0.0f, 2, 3}, Case{1, 1.1f, 3, 3}}) {
        SCOPED_TRACE(c.visitsBefore);
        ResetStatics();
        SetScreen(1536, 2048);
        PlayerPrefs::SetInt("music_enabled", c.musicEnabled);
        PlayerPrefs::SetInt("stampMenuVisitCount", c.visitsBefore);
        Load();
        Arrive();
        EXPECT_FLOAT_EQ(GameObject::Find("Music")->GetComponent<AudioSource>()->volume, c.volume);
        TapOn("HeadCollider");
        Seconds(1.5f);
        for (int visit = 0; visit < 2; ++visit) {
            TapOn("Button_Stamps");
            Seconds(0.7f);
            TapOn("Button_Paint");
            Seconds(0.7f);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("stampMenuVisitCount", -1), c.visitsAfter);
    }
}

// ---- Gesture routing ----

TEST_F(EditorTest, TapThatEndsADragIsSwallowedOnce) {
    Load();
    Arrive();
    const Vector2 head = ScreenPointOf("HeadCollider");
    // A short wobble: the recogniser reports a drag and, on release, a tap.
    Play(GestureScript::Drag(head, head + Vector2(10, 0), 0.1f, kDt));
    Seconds(0.2f);
    EXPECT_EQ(Game::gameState, GameState::EditCharacter);
    TapOn("HeadCollider");
    Seconds(0.2f);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead);
}

TEST_F(EditorTest, VerticalDragOnTheZoomedPartPaintsAndHorizontalTurns) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    auto* head = GameObject::Find("HeadCollider")->GetComponent<MessageRecorder>();
    engine::Transform* character = GameObject::Find("Character")->transform();
    const Vector2 at = ScreenPointOf("HeadCollider");

    Play(GestureScript::Drag(at - Vector2(0, 100), at + Vector2(0, 100), 0.4f, kDt));
    Frames(2);
    EXPECT_GT(head->Count("Drag 2"), 5) << "the strokes did not reach the head";
    EXPECT_EQ(head->Count("Drag 3"), 2) << "the stroke's end and a last step";
    EXPECT_EQ(head->Count("GestureEnded"), 1);
    EXPECT_LT(Quat::Angle(character->rotation(), Quat::identity), 0.01f)
        << "a stroke turned the character";

    head->log.clear();
    Play(GestureScript::Drag(at - Vector2(150, 0), at + Vector2(150, 0), 0.4f, kDt));
    Frames(2);
    EXPECT_EQ(head->Count("Drag 2"), 0) << "a sideways drag painted";
    Seconds(0.5f);
    EXPECT_GT(Quat::Angle(character->rotation(), Quat::identity), 5.0f)
        << "a sideways drag did not turn the character";
    EXPECT_EQ(Game::gameState, GameState::ZoomedInHead) << "a drag across the head zoomed out";
}

TEST_F(EditorTest, LiftingTheLastFingerEndsTheSelectedObjectsGesture) {
    Load();
    Arrive();
    TapOn("HeadCollider");
    Seconds(1.5f);
    auto* head = GameObject::Find("HeadCollider")->GetComponent<MessageRecorder>();
    const Vector2 at = ScreenPointOf("HeadCollider");
    Play(GestureScript::Pinch(at, 200));
    Frames(2);
    EXPECT_GT(head->Count("Pinch"), 1);
    EXPECT_EQ(head->Count("GestureEnded"), 1);
    EXPECT_EQ(ui->inputManager->numberOfFingers, 0);
    EXPECT_FALSE(ui->inputManager->selectedObject);

    head->log.clear();
    Play(GestureScript::Twist(at, 45));
    Frames(2);
    EXPECT_GT(head->Count("Twist"), 1);
    EXPECT_EQ(head->Count("Pinch"), 0);
    EXPECT_EQ(head->Count("GestureEnded"), 1);
    EXPECT_FALSE(ui->inputManager->selectedObject);
}

}  // namespace
}  // namespace editor_test
