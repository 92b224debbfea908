#include "src/editor/UserInteraction.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UICheckbox.h"
#include "engine/gui/UISprite.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "src/animation/AnimControl.h"
#include "src/animation/AnimateBox.h"
#include "src/animation/CharacterAnimation.h"
#include "src/colour/ChangeBackgroundPattern.h"
#include "src/colour/ColorPickerMain.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/content/Content.h"
#include "src/editor/ClearCharacter.h"
#include "src/editor/InputManager.h"
#include "src/flow/FadeIn.h"
#include "src/flow/GuiNotchPositioner.h"
#include "src/paint/LinePaint.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/StampPaint.h"
#include "src/persistence/SaveCharacter.h"
#include "src/shared/CameraPoses.h"
#include "src/shared/Game.h"
#include "src/shared/ZoomedParts.h"

namespace tiko {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

ENGINE_MESSAGE_TABLE(UserInteraction, EditorLink, {"ZoomHead", &UserInteraction::ZoomHead},
                     {"ZoomChest", &UserInteraction::ZoomChest},
                     {"ZoomLeftArm", &UserInteraction::ZoomLeftArm},
                     {"ZoomRightArm", &UserInteraction::ZoomRightArm},
                     {"ZoomLegs", &UserInteraction::ZoomLegs},
                     {"ZoomFullBody", &UserInteraction::ZoomFullBody},
                     {"BackToEditCharacter", &UserInteraction::BackToEditCharacter},
                     {"TappedOnPaintMenu", &UserInteraction::TappedOnPaintMenu},
                     {"TappedOnStampMenu", &UserInteraction::TappedOnStampMenu},
                     {"TappedOnFaceStampMenu", &UserInteraction::TappedOnFaceStampMenu},
                     {"SwitchBackgroundPattern", &UserInteraction::SwitchBackgroundPattern},
                     {"TappedOnColorSelectWheel", &UserInteraction::TappedOnColorSelectWheel},
                     {"BackToStartMenu", &UserInteraction::BackToStartMenu},
                     {"LoadStartMenu", &UserInteraction::LoadStartMenu},
                     {"ActuallyLoadStartMenu", &UserInteraction::ActuallyLoadStartMenu},
                     {"HideColorWheel", &UserInteraction::HideColorWheel},
                     {"LoadDelayedAtlases", &UserInteraction::LoadDelayedAtlases},
                     {"HideAllButtons", &UserInteraction::HideAllButtonsMessage},
                     {"SwitchCurrentStamp", &UserInteraction::SwitchCurrentStamp},
                     {"DisablePreviousStamp", &UserInteraction::DisablePreviousStamp},
                     {"ClearPreviousStampTextures", &UserInteraction::ClearPreviousStampTextures},
                     {"EnableBodyColliders", &UserInteraction::EnableBodyColliders},
                     {"DisablePoseColliders", &UserInteraction::DisablePoseColliders},
                     {"ClearCharacter", &UserInteraction::ClearCharacterButton},
                     {"ButtonPhoto", &UserInteraction::ButtonPhoto},
                     {"ButtonPhotoDone", &UserInteraction::ButtonPhotoDone},
                     {"ButtonSaveScreenshot", &UserInteraction::ButtonSaveScreenshot})

namespace {

constexpr float kTallScreenAspect = CameraPoses::kTallScreenAspect;
constexpr float kZoomSeconds = 1.0f;
constexpr float kMusicVolume = 1.1f;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

GameObject* Get(const Ref<GameObject>& r) {
    return r.get();
}

void SetLocalY(GameObject* obj, float y) {
    if (!obj) return;
    Vector3 p = obj->transform()->localPosition();
    obj->transform()->SetLocalPosition({p.x, y, p.z});
}

}  // namespace

UserInteraction::UserInteraction() {
    engine::RegisterStaticReset(&Game::gameState, &Game::ResetStatics);
}

// Both sides are converted to float first: 2400 by 1080 gives about 2.22, where integer division
// would give 2.
bool UserInteraction::IsTallScreen() {
    return static_cast<float>(engine::Screen::height()) /
               static_cast<float>(engine::Screen::width()) >
           kTallScreenAspect;
}

// ---------------------------------------------------------------------------------------------
// Creation and start

void UserInteraction::Awake() {
    // The safe area's bottom inset would hide the lower edge of the menus.
    if (auto* notch = GetComponent<GuiNotchPositioner>()) {
        int raise = static_cast<int>(notch->GetNotchOffsetInPixels() * NOTCH_COMPENSATION_FACTOR);
        MENUPANEL_Y_POSITION_IN += raise;
        BUTTONPANEL_Y_POSITION_IN += raise;
    }

    Game::activeScene = "InGame";
    atlases_.LoadAtCreation();
    StartMusic();

    if (GameObject* character = GameObject::Find("Character")) {
        characterAnimation = character->GetComponent<CharacterAnimation>();
        saveCharacter = character->GetComponent<SaveCharacter>();
    }
    stampMemory = GetComponent<StampMemory>();
    mainCamera = engine::Camera::main();
    if (mainCamera) {
        inputManager = mainCamera->GetComponent<InputManager>();
        stage_.voice = mainCamera->GetComponent<engine::AudioSource>();
    }
    stamp1 = GameObject::Find("Stamp1");
    stamp2 = GameObject::Find("Stamp2");
    currentStamp = stamp2;
    photoObj = GameObject::Find("Photo");
    panelPhoto = photoObj;
    selectedBodyPart.reset();

    FindButtons();

    SetLocalY(GameObject::Find("Sprite (PanelBackdrop)"),
              static_cast<float>(BACKDROP_Y_POSITION_OUT));
    panelBackDrop = GameObject::Find("Sprite (PanelBackdrop)");
    panelZoomedInHead = GameObject::Find("Panel_ZoomedInHead");
    panelZoomedInArm = GameObject::Find("Panel_ZoomedInArm");
    panelZoomedInLegs = GameObject::Find("Panel_ZoomedInLegs");
    panelZoomedInChest = GameObject::Find("Panel_ZoomedInChest");
    for (auto* p : {Get(panelZoomedInHead), Get(panelZoomedInArm), Get(panelZoomedInLegs),
                    Get(panelZoomedInChest)})
        SetLocalY(p, static_cast<float>(BUTTONPANEL_Y_POSITION_OUT));
    panelStamps = GameObject::Find("Panel_Stamps");
    panelColorPicker = GameObject::Find("Panel_ColorPicker");
    panelFaceStamps = GameObject::Find("Panel_FaceStamps");
    for (auto* p : {Get(panelStamps), Get(panelColorPicker), Get(panelFaceStamps)})
        SetLocalY(p, static_cast<float>(MENUPANEL_Y_POSITION_OUT));
    panelColorWheel = GameObject::Find("Panel_ColorWheel");
    if (panelColorWheel) colorWheelOrgPosX = panelColorWheel->transform()->localPosition().x;
    panelEditCharacter = GameObject::Find("Panel_EditCharacter");
    panelEditCharBottom = GameObject::Find("Panel_Bottom");

    FitTraysToScreen();

    const bool tall = IsTallScreen();
    FillTables(tall);
    if (tall && mainCamera) {
        Vector3 p = mainCamera->transform()->position();
        mainCamera->transform()->SetPosition(
            {p.x, p.y, CameraPoses::kWholeCharacterTall.position.z});
    }
    FillColorButtonMaps();
    FillCheckboxTable();

    Game::editedBodyPart = "None";
}

void UserInteraction::FillTables(bool tallScreen) {
    for (GameState s :
         {GameState::EditCharacter, GameState::ZoomedInHead, GameState::ZoomedInBody,
          GameState::ZoomedInLegs, GameState::ZoomedInLeftArm, GameState::ZoomedInRightArm}) {
        cameraZoomPosDictionary[s] = CameraPoses::For(s, tallScreen).position;
        cameraZoomRotDictionary[s] = CameraPoses::For(s, tallScreen).euler;
    }
    // The arms and legs share the chest's buttons.
    zoomPanelsDictionary = {
        {GameState::EditCharacter, panelEditCharacter},
        {GameState::ZoomedInHead, panelZoomedInHead},
        {GameState::ZoomedInBody, panelZoomedInChest},
        {GameState::ZoomedInLegs, panelZoomedInChest},
        {GameState::ZoomedInLeftArm, panelZoomedInChest},
        {GameState::ZoomedInRightArm, panelZoomedInChest},
    };
    stateBodyPartsDictionary = ZoomedParts::Table(&ZoomedParts::Part::saved);
    menuPanelsDictionary = {
        {MenuState::Faceparts, panelFaceStamps},
        {MenuState::Paint, panelColorPicker},
        {MenuState::Stamps, panelStamps},
    };
}

// Links each colour button of the picker with its twin on the wheel, in both directions.
// ColorArm_4 / ColorPickerButton_2 belongs to Button_WheelArm_4 / WheelButton_2; with 20 arms of 3
// buttons there are at most 60 pairs.
void UserInteraction::FillColorButtonMaps() {
    pickerToWheelDictionary.clear();
    wheelToPickerDictionary.clear();
    for (int j = 0; j < 20; ++j) {
        GameObject* arm = GameObject::Find("ColorArm_" + std::to_string(j));
        GameObject* wheelArm = GameObject::Find("Button_WheelArm_" + std::to_string(j));
        for (int i = 1; i <= 3; ++i) {
            engine::Transform* picker =
                arm ? arm->transform()->Find("ColorPickerButton_" + std::to_string(i)) : nullptr;
            engine::Transform* wheel =
                wheelArm ? wheelArm->transform()->Find("WheelButton_" + std::to_string(i))
                         : nullptr;
            // A pair is entered only when both halves exist, so a lookup in one map can always be
            // reversed in the other.
            if (!picker || !wheel) continue;
            pickerToWheelDictionary[picker->gameObject()] = wheel->gameObject();
            wheelToPickerDictionary[wheel->gameObject()] = picker->gameObject();
        }
    }
}

void UserInteraction::Start() {
    atlases_.LoadAtStart();

    if (GameObject* white = GameObject::Find("WhitePlane")) {
        if (auto* r = white->GetComponent<engine::Renderer>()) r->SetEnabled(true);
        if (auto* fade = white->GetComponent<FadeIn>()) fade->FadeOutFromWhite();
    }

    itemsToDeactivate = {panelZoomedInHead,  panelZoomedInArm, panelZoomedInLegs,
                         panelZoomedInChest, panelColorPicker, panelStamps,
                         panelFaceStamps,    panelBackDrop,    panelColorWheel,
                         panelEditCharacter};

    SetStartColor(engine::Color(0.33f, 0.6f, 0.99f, 1.0f));

    EnableBodyColliders();
    DisablePoseColliders();

    SwitchState(GameState::EditCharacter, MenuState::None);
    if (panelBackDrop) panelBackDrop->SetActive(false);
    previousMenu = MenuState::None;
    if (panelColorPicker) panelColorPicker->SetActive(false);

    engine::Tweens::Init();

    // The snapshots take their sizes from the surfaces.
    CreatePaintSurfaces();
    if (stampMemory) stampMemory->snapshots.Create();

    // The bottom bar waits out of view, where a zoom parks it; it rises the first time the
    // editor shows its buttons (the box does that from the fourth visit on, a zoom out before).
    SetEditCharacterButtonsAlpha(0.0f);
    if (panelEditCharBottom) {
        engine::Transform* bar = panelEditCharBottom->transform();
        const engine::Vector3 at = bar->localPosition();
        bar->SetLocalPosition({at.x, PanelHeights::kBottomBarDown, at.z});
    }

    // The box turns input and the buttons back on when the character has arrived.
    MenuChoreography::SetInputEnabled(inputManager.get(), false);
    EditorColliders::SetEditButtonsEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// States

void UserInteraction::SwitchState(GameState gState, MenuState mState) {
    // Face parts exist only on the head.
    if (mState == MenuState::Faceparts && gState != GameState::EditCharacter &&
        gState != GameState::ZoomedInHead)
        mState = MenuState::Paint;

    DisableMenusForState(gState, mState);
    if (ColorSelectWheelMain::isOpen) ColorSelectWheelMain::Close();
    if (mState != Game::menuState) SwitchMenu(mState);
    if (gState != Game::gameState) SwitchZoomState(gState);
    if (Game::menuState != MenuState::None) {
        auto boxes = checkboxesDictionary.find(Game::menuState);
        if (boxes != checkboxesDictionary.end())
            for (auto& box : boxes->second)
                if (box) box->SetChecked(true);
    }
}

void UserInteraction::DisableMenusForState(GameState next, MenuState nextMenu) {
    const GameState current = Game::gameState;
    const MenuState currentMenu = Game::menuState;

    if (next == GameState::EditCharacter && current == GameState::EditCharacter) {
        atlases_.LoadStamps(false);
        atlases_.LoadFaceParts(false);
    }
    if (next != GameState::EditCharacter) {
        if (buttonBack) buttonBack->SetEnabled(true);
        LoadDelayedAtlases();
    } else {
        if (buttonBack) buttonBack->SetEnabled(false);
    }

    std::vector<GameObject*> kept;
    auto keep = [&kept](const Ref<GameObject>& panel) {
        if (panel) kept.push_back(panel.get());
    };
    if (current == GameState::EditCharacter || next == GameState::EditCharacter)
        keep(panelEditCharacter);
    for (GameState s : {current, next}) {
        if (!IsZoomed(s)) continue;
        auto zoom = zoomPanelsDictionary.find(s);
        if (zoom != zoomPanelsDictionary.end()) keep(zoom->second);
        keep(panelBackDrop);
    }

    if (nextMenu == MenuState::Faceparts && currentMenu == MenuState::Faceparts)
        atlases_.LoadFaceParts(true);
    else if (nextMenu == MenuState::Stamps && currentMenu == MenuState::Stamps)
        atlases_.LoadStamps(true);

    auto either = [&](MenuState m) { return nextMenu == m || currentMenu == m; };
    if (either(MenuState::Faceparts)) {
        atlases_.LoadFaceParts(true);
        keep(panelFaceStamps);
        keep(panelBackDrop);
    }
    if (either(MenuState::Stamps)) {
        atlases_.LoadStamps(true);
        keep(panelStamps);
        keep(panelColorWheel);
        keep(panelBackDrop);
    }
    if (either(MenuState::Paint)) {
        keep(panelColorPicker);
        keep(panelBackDrop);
    }

    auto isKept = [&kept](GameObject* g) {
        return std::find(kept.begin(), kept.end(), g) != kept.end();
    };
    for (GameObject* g : kept)
        if (!g->activeSelf()) g->SetActive(true);
    for (auto& item : itemsToDeactivate)
        if (item && !isKept(item.get())) item->SetActive(false);
}

void UserInteraction::SwitchMenu(MenuState state) {
    if (Game::menuState != MenuState::None) previousMenu = Game::menuState;
    Game::menuState = state;
    if (state == MenuState::Paint) ColorPickerMain::CenterSelectedColor();
    if (state == MenuState::Stamps) {
        stampMenuVisitCount = choreography_.ShowColorWheel(stage_);
    } else {
        Invoke("HideColorWheel", 0.2f);
        colliders_.SetWheelButtonEnabled(false);
    }
}

void UserInteraction::SwitchZoomState(GameState state) {
    const GameState current = Game::gameState;
    // Covers leaving the head with face parts open: for the left arm SwitchState has turned
    // Faceparts into Paint and SwitchMenu has only recorded it, so the papers still have to be
    // swapped here.
    if (IsZoomed(state) && state != GameState::ZoomedInHead && IsZoomed(current) &&
        Game::menuState == MenuState::Paint && previousMenu == MenuState::Faceparts)
        BringPaintMenu();
    // The part being left is saved while current still names it. Going from the chest to the legs
    // saves "Body".
    if (IsZoomed(current) && saveCharacter && saveCharacter->enabled())
        saveCharacter->Save(stateBodyPartsDictionary[current]);
    if (IsZoomed(state) && current == GameState::EditCharacter) {
        // The state is set early on this path because TweenFromEditCharacterState looks up the
        // arriving button panel by Game::gameState.
        Game::gameState = state;
        ColorPickerMain::CenterSelectedColor();
        ResetCharacterRotation();
        TweenFromEditCharacterState();
    } else if (IsZoomed(state) &&
               (state == GameState::ZoomedInHead || current == GameState::ZoomedInHead)) {
        // Buttons are swapped only when the head is on one side. The other parts share the chest's
        // panel, so from the chest to an arm it simply stays. Game::gameState must still be the
        // old state here, as it names the panel that leaves.
        TweenButtonsInOut(zoomPanelsDictionary[state]);
    }
    previousState = Game::gameState;
    Game::gameState = state;
}

void UserInteraction::ZoomOnPart(GameState state, bool resetRotationFirst) {
    MenuState menu = Game::menuState;
    if (menu == MenuState::None) menu = previousMenu;
    if (menu == MenuState::None) menu = MenuState::Paint;
    SwitchState(state, menu);
    if (resetRotationFirst) ResetCharacterRotation();
    ZoomStart();
    if (const ZoomedParts::Part* part = ZoomedParts::For(state))
        colliders_.EnablePoseCollider(part->collider);
}

void UserInteraction::ZoomHead() {
    ZoomOnPart(GameState::ZoomedInHead, false);
}
void UserInteraction::ZoomChest() {
    ZoomOnPart(GameState::ZoomedInBody, false);
}
void UserInteraction::ZoomLeftArm() {
    ZoomOnPart(GameState::ZoomedInLeftArm, true);
}
void UserInteraction::ZoomRightArm() {
    ZoomOnPart(GameState::ZoomedInRightArm, true);
}
void UserInteraction::ZoomLegs() {
    ZoomOnPart(GameState::ZoomedInLegs, false);
}

void UserInteraction::ZoomStart() {
    if (mainCamera) {
        engine::Transform* cam = mainCamera->transform();
        // A camera movement still under way is stopped first, otherwise two tweens would pull the
        // camera to different places.
        engine::Tweens::Kill(cam);
        Ref<UserInteraction> self(this);
        // Only the position tween reports completion. The rotation has the same length and easing,
        // so both arrive together; if the times are made different, ZoomComplete has to follow the
        // longer one.
        engine::Tweens::Move(cam, cameraZoomPosDictionary[Game::gameState], kZoomSeconds)
            ->SetEase(engine::Ease::OutQuint)
            .OnComplete([self] {
                if (self) self->ZoomComplete();
            });
        engine::Tweens::Rotate(cam, cameraZoomRotDictionary[Game::gameState], kZoomSeconds,
                               engine::RotateMode::Shortest)
            ->SetEase(engine::Ease::OutQuint);
    }
    CharacterZoomStarted(IsZoomed(Game::gameState));
}

void UserInteraction::ZoomComplete() {
    const bool wholeCharacter = Game::gameState == GameState::EditCharacter;
    // The edited part is handed over before it is reset to "None" at the end, so the character can
    // react to what was changed.
    CharacterZoomEnded(wholeCharacter, Game::editedBodyPart);
    // Back on the whole character the menus' pictures are no longer needed.
    if (wholeCharacter) engine::Resources::UnloadUnusedAssets();
    Game::editedBodyPart = "None";
}

void UserInteraction::ZoomFullBody() {
    selectedBodyPart.reset();
    if (characterAnimation) characterAnimation->StopCharacterPose(Game::gameState);
    SwitchState(GameState::EditCharacter, MenuState::None);
    ResetCharacterRotation();
    ZoomStart();
    EnableBodyColliders();
    DisablePoseColliders();
}

void UserInteraction::BackToEditCharacter(GameObject*) {
    // ZoomFullBody comes first because it records previousMenu and previousState, from which the
    // choreography finds the panels to slide out. Leaving the head with paint open gives the
    // colour picker and the head's buttons.
    ZoomFullBody();
    TweenToEditCharacterState();
}

void UserInteraction::TappedOnPaintMenu(GameObject*) {
    // A tap on the open menu's tab is ignored, since the swap would otherwise move papers although
    // nothing changes.
    if (Game::menuState == MenuState::Paint) return;
    // The switch comes before the paper swap: it activates the new panel and records the old menu,
    // whose paper TweenPaperInOut sends away.
    SwitchState(Game::gameState, MenuState::Paint);
    TweenPaperInOut(panelColorPicker);
}

void UserInteraction::TappedOnStampMenu(GameObject*) {
    if (Game::menuState == MenuState::Stamps) return;
    SwitchState(Game::gameState, MenuState::Stamps);
    TweenPaperInOut(panelStamps);
}

void UserInteraction::TappedOnFaceStampMenu(GameObject*) {
    if (Game::menuState == MenuState::Faceparts) return;
    SwitchState(Game::gameState, MenuState::Faceparts);
    TweenPaperInOut(panelFaceStamps);
}

void UserInteraction::TappedOnColorSelectWheel(GameObject*) {
    if (ColorSelectWheelMain::isOpen)
        ColorSelectWheelMain::Close();
    else
        ColorSelectWheelMain::Open();
}

void UserInteraction::SwitchBackgroundPattern(GameObject*) {
    if (auto* pattern = GetComponent<ChangeBackgroundPattern>()) pattern->SwitchToNextBoxTexture();
}

void UserInteraction::ClearCharacterButton(GameObject*) {
    if (auto* clear = GetComponent<ClearCharacter>()) clear->DoTheDeed();
}

void UserInteraction::Tap(const TFTapEvent& touchEvent) {
    if (!enabled()) return;
    GameObject* item = touchEvent.item.get();
    if (!item) return;
    if (item->CompareTag("BodyColliders") &&
        (!selectedBodyPart || selectedBodyPart->name() != item->name())) {
        const std::string& name = item->name();
        const bool leg = name == "LegLCollider" || name == "LegRCollider";
        // Selected first: the next tap on the other leg then reaches its brush.
        selectedBodyPart = item;
        if (leg && Game::gameState == GameState::ZoomedInLegs) return;
        PlayClip(clips.charTapClip);
        if (name == "HeadCollider")
            ZoomHead();
        else if (name == "BodyCollider")
            ZoomChest();
        else if (name == "ArmLCollider")
            ZoomLeftArm();
        else if (name == "ArmRCollider")
            ZoomRightArm();
        else if (leg)
            ZoomLegs();
    } else if (item->CompareTag("BodyColliders") && Game::menuState == MenuState::Paint) {
        if (auto* paint = item->GetComponent<LinePaint>()) paint->Tap(touchEvent);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting and colours

void UserInteraction::CreatePaintSurfaces() {
    GameObject* character = GameObject::Find("Character");
    if (auto* surfaces = character ? character->GetComponent<SetupCharacterTextures>() : nullptr)
        surfaces->CreateRenderTextures();
}

void UserInteraction::SetColorFromPaletteA(const engine::Color& c) {
    // The modifier is subtracted once and the result given to every body collider that has a
    // LinePaint, so all parts paint in the same colour.
    const engine::Color32 brush = c - colorModifier;
    for (auto& collider : colliders_.bodyColliders())
        if (collider)
            if (auto* paint = collider->GetComponent<LinePaint>()) paint->color = brush;
}

void UserInteraction::SetStampColors(const engine::Color& c) {
    for (auto* stamp : {stamp1.get(), stamp2.get()})
        if (auto* paint = stamp ? stamp->GetComponent<StampPaint>() : nullptr)
            paint->SetStampColor(c);
}

void UserInteraction::SetStampImageColors(const engine::Color& c) {
    if (!panelStamps) return;
    const bool wasActive = panelStamps->activeSelf();
    // The panel is switched on while its sprites are recoloured and then put back as it was, so
    // colouring works with the stamp menu closed too.
    panelStamps->SetActive(true);
    SetSpriteColorsNamed(panelStamps.get(), "StampImage_", c);
    panelStamps->SetActive(wasActive);
}

void UserInteraction::SetColorFromPaletteB(const engine::Color& c) {
    // The stored colour has the modifier subtracted, while the pictures in the menu show the
    // colour as chosen.
    currentPaletteBColor = c - colorModifier;
    SetStampImageColors(c);
}

// Unlike the palette's setter, this stores the colour without the modifier and also colours both
// stamps.
void UserInteraction::SetStartColor(const engine::Color& c) {
    currentPaletteBColor = c;
    SetStampColors(c);
    SetStampImageColors(c);
}

// ---------------------------------------------------------------------------------------------
// Stamps

void UserInteraction::SwitchCurrentStamp() {
    // Anything but "Stamp1", an empty reference included, selects the first stamp.
    currentStamp = (currentStamp && currentStamp->name() == "Stamp1") ? stamp2 : stamp1;
}

// When the current stamp lies on a body part, the other one can no longer be picked up.
void UserInteraction::DisablePreviousStamp() {
    auto* current = currentStamp ? currentStamp->GetComponent<StampPaint>() : nullptr;
    if (!current || !current->currentCollider) return;
    GameObject* other = currentStamp.get() == stamp1.get() ? stamp2.get() : stamp1.get();
    if (auto* paint = other ? other->GetComponent<StampPaint>() : nullptr) paint->Disable();
}

void UserInteraction::ClearPreviousStampTextures() {
    if (stampMemory) stampMemory->snapshots.Clear();
}

// ---------------------------------------------------------------------------------------------
// Colliders

void UserInteraction::EnableBodyColliders() {
    colliders_.EnableBodyColliders();
}

void UserInteraction::DisablePoseColliders() {
    colliders_.DisablePoseColliders();
}

// ---------------------------------------------------------------------------------------------
// Choreographies and atlases

void UserInteraction::TweenFromEditCharacterState() {
    choreography_.FromEditCharacter(stage_, zoomPanelsDictionary[Game::gameState],
                                    menuPanelsDictionary[Game::menuState]);
}

void UserInteraction::TweenToEditCharacterState() {
    choreography_.ToEditCharacter(stage_, menuPanelsDictionary[previousMenu],
                                  zoomPanelsDictionary[previousState]);
}

void UserInteraction::TweenButtonsInOut(Ref<GameObject> panel) {
    choreography_.ButtonsInOut(stage_, zoomPanelsDictionary[Game::gameState], std::move(panel));
}

void UserInteraction::TweenPaperInOut(Ref<GameObject> panel) {
    choreography_.PaperInOut(stage_, menuPanelsDictionary[previousMenu], std::move(panel));
}

void UserInteraction::BringPaintMenu() {
    Game::menuState = MenuState::Paint;
    TweenPaperInOut(panelColorPicker);
}

void UserInteraction::HideColorWheel() {
    choreography_.HideColorWheel(stage_);
}

engine::Routine UserInteraction::HideAllButtons(bool hide, float delay) {
    return choreography_.HideAllButtons(hide, delay, stage_);
}

void UserInteraction::HideAllButtonsMessage(bool hide) {
    StartCoroutine(HideAllButtons(hide, 0.0f));
}

void UserInteraction::TweenEditCharacterButtons(float delay, float target) {
    choreography_.TweenEditCharacterButtons(stage_, delay, target);
}

void UserInteraction::LoadDelayedAtlases() {
    atlases_.LoadDelayedAtlases();
}

// ---------------------------------------------------------------------------------------------
// Photo: the photo's own components do the work; the messages keep the editor free of them.

void UserInteraction::ButtonPhoto(GameObject*) {
    // The photo button must have a handler for "Clicked", as RequireReceiver is asked for here,
    // unlike the messages of TFButtonMessage.
    if (buttonPhoto)
        buttonPhoto->SendMessage("Clicked", {}, engine::SendMessageOptions::RequireReceiver);
}

void UserInteraction::ButtonPhotoDone(GameObject*) {
    // Only a frame that is shown can be returned from.
    if (photoObj && photoObj->activeSelf())
        photoObj->SendMessage("ReturnToGame", {}, engine::SendMessageOptions::RequireReceiver);
}

void UserInteraction::ButtonSaveScreenshot(GameObject* button) {
    ButtonPhotoDone(button);
}

// ---------------------------------------------------------------------------------------------
// Back key and leaving

void UserInteraction::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Back)) return;
    if (characterAnimation && characterAnimation->isZooming) return;
    if (photoObj && photoObj->activeSelf()) {
        ButtonPhotoDone(nullptr);
    } else if (Game::gameState == GameState::EditCharacter) {
        if (!IsInvoking("LoadStartMenu") && !IsInvoking("ActuallyLoadStartMenu")) BackToStartMenu();
    } else {
        ZoomFullBody();
        TweenToEditCharacterState();
    }
}

void UserInteraction::BackToStartMenu() {
    // The wait is the length of the box animation, or 0 without a box. With a box of 1.5 s the
    // white fade begins at 1.5 s and the scene is loaded at 2.5 s.
    float wait = BoxSlideOutForHome();
    Invoke("LoadStartMenu", wait);
}

void UserInteraction::LoadStartMenu() {
    if (GameObject* white = GameObject::Find("WhitePlane")) {
        if (auto* r = white->GetComponent<engine::Renderer>()) r->SetEnabled(true);
        if (auto* fade = white->GetComponent<FadeIn>()) fade->FadeToWhite();
    }
    Invoke("ActuallyLoadStartMenu", 1.0f);
}

void UserInteraction::ActuallyLoadStartMenu() {
    // Atlases and render textures are given back before the next scene is requested, while the
    // objects that refer to them can still be found.
    atlases_.UnloadAtlases();
    UnloadRenderTextures();
    engine::SceneManager::LoadScene("EmptySceneBeforeMenu");
}

void UserInteraction::UnloadRenderTextures() {
    for (const content::BodyPartInfo& info : content::BodyParts()) {
        const char* part = info.name;
        auto surface = StampSurfaceSnapshots::SurfaceOf(part);
        if (!surface) continue;
        surface->DiscardContents();
        surface->Release();
        if (GameObject* obj = GameObject::Find(part))
            if (auto* r = obj->GetComponent<engine::Renderer>(); r && r->sharedMaterial())
                r->sharedMaterial()->SetTexture("_Current", nullptr);
    }
    if (stampMemory) stampMemory->snapshots.Release();
}

void UserInteraction::OnApplicationQuit() {
    atlases_.ResetAtlases();
}

}  // namespace tiko

// ---------------------------------------------------------------------------------------------
// Links to the scene's other components

namespace tiko {

void UserInteraction::ResetCharacterRotation() {
    if (characterAnimation) characterAnimation->ResetRotation();
}

void UserInteraction::CharacterZoomStarted(bool zoomedIn) {
    if (!characterAnimation) return;
    characterAnimation->isTutorial = false;
    characterAnimation->ZoomStarted();
    // The pose and the reset of the face animation belong to zooming in only; on the way out the
    // character is just told that the zoom has begun.
    if (zoomedIn) {
        characterAnimation->PlayCharacterPose();
        if (auto* face = characterAnimation->GetComponent<AnimControl>()) face->Reset2DAnim();
    }
}

void UserInteraction::CharacterZoomEnded(bool wholeCharacter, const std::string& editedBodyPart) {
    if (!characterAnimation) return;
    characterAnimation->ZoomEnded();
    // The reaction is played only on the whole character. The name can also be "None", when no
    // part was edited.
    if (wholeCharacter) characterAnimation->PlayReaction(editedBodyPart);
}

}  // namespace tiko

namespace tiko {

void UserInteraction::StartMusic() {
    GameObject* music = GameObject::Find("Music");
    musicSource = music ? music->GetComponent<engine::AudioSource>() : nullptr;
    if (!musicSource) return;
    // Without a stored setting the music is on. When it is off, the volume is 0 and playback is
    // not started at all, so switching it on later needs a Play as well.
    musicSource->volume =
        engine::PlayerPrefs::GetInt("music_enabled", 1) == 1 ? kMusicVolume : 0.0f;
    if (musicSource->volume > 0.0f) musicSource->Play();
}

void UserInteraction::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !mainCamera) return;
    if (auto* source = mainCamera->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void UserInteraction::PlaySound(Sound sound) {
    switch (sound) {
        case Sound::PaletteClose:
            return PlayClip(clips.palettebCloseClip);
        case Sound::FacePartTake:
            return PlayClip(clips.facepartTakeClip);
        case Sound::FacePartTake2:
            return PlayClip(clips.facepartTake2Clip);
        case Sound::FacePartAway:
            return PlayClip(clips.facepartAwayClip);
        case Sound::StampTake:
            return PlayClip(clips.stampTakeClip);
        case Sound::StickerJump:
            return PlayClip(clips.stickerJump);
        case Sound::Camera:
            return PlayClip(clips.cameraClip);
    }
}

void UserInteraction::FindButtons() {
    if (GameObject* back = GameObject::Find("Button_Back")) {
        buttonBack = back->GetComponent<engine::UIPanel>();
        // The back button starts invisible and without a collider, since the editor opens on the
        // whole character; FromEditCharacter brings both back.
        if (buttonBack) buttonBack->SetAlpha(0.0f);
    }
    EditorColliders::SetBackButtonEnabled(false);
    buttonColorWheel = GameObject::Find("WheelPivotButton");
    // The wheel button is handed over here, so it must be found before this call and can be
    // switched off only after it.
    colliders_.Collect(buttonColorWheel);
    colliders_.SetWheelButtonEnabled(false);
    buttonPhoto = GameObject::Find("Button_Photo");
    buttonClean = GameObject::Find("Button_Clear");
    buttonPattern = GameObject::Find("Button_Pattern");
    buttonHome = GameObject::Find("Button_Home");
}

void UserInteraction::SetEditCharacterButtonsAlpha(float alpha) {
    // Sets the alpha at once, without a tween, on the same two buttons and their inactive children
    // that MenuChoreography fades later.
    for (auto* button : {buttonHome.get(), buttonClean.get()})
        if (button)
            for (auto* sprite : button->GetComponentsInChildren<engine::UISprite>(true))
                sprite->SetAlpha(alpha);
}

void UserInteraction::SetSpriteColorsNamed(GameObject* root, const char* namePart,
                                           const engine::Color& c) {
    if (!root) return;
    // The name only has to contain the given part, so "StampImage_" reaches every numbered
    // picture, in inactive children too.
    for (auto* sprite : root->GetComponentsInChildren<engine::UISprite>(true))
        if (Contains(sprite->gameObject()->name(), namePart)) sprite->SetColor(c);
}

namespace {

// The inside of a tray's frame, in GUI units: its paper's drawn width less the frame's line,
// which takes the outer 16 / 1024 of the paper at each end. The whole width when the tray has
// no paper.
float TrayFrameWidth(const GameObject* tray, float width) {
    engine::Transform* menu = tray->transform()->parent();
    engine::Transform* paper = menu ? menu->Find("Paper") : nullptr;
    auto* sprite = paper ? paper->gameObject()->GetComponent<engine::UISprite>() : nullptr;
    if (!sprite) return width;
    constexpr float kFrameLine = 16.0f / 1024.0f;
    const engine::Bounds b = sprite->LocalBounds();
    const float drawn =
        std::fabs(paper->TransformPoint(b.max()).x - paper->TransformPoint(b.min()).x);
    return std::min(width, drawn * (1.0f - 2.0f * kFrameLine));
}

}  // namespace

void UserInteraction::FitTraysToScreen() {
    const float width =
        engine::UICamera::kScreenHeight / (static_cast<float>(engine::Screen::height()) /
                                           static_cast<float>(engine::Screen::width()));
    const float x = width * 0.5f - 233.0f;
    for (auto* name :
         {"Panel_DraggableStamps", "Panel_DraggableColorPicker", "Panel_DraggableFaceStamps"}) {
        GameObject* tray = GameObject::Find(name);
        if (!tray) continue;
        // Items show inside the frame only; they never stick out past its ends.
        if (auto* panel = tray->GetComponent<engine::UIPanel>())
            panel->SetClipRect({x, 0.0f},
                               {TrayFrameWidth(tray, width), engine::UICamera::kScreenHeight});
        Vector3 p = tray->transform()->localPosition();
        tray->transform()->SetLocalPosition({-x, p.y, p.z});
    }
    for (auto* panel : {panelStamps.get(), panelFaceStamps.get(), panelColorPicker.get()})
        if (panel)
            if (auto* box = panel->GetComponent<engine::BoxCollider>())
                box->SetSize({width, 640.0f, 0.0f});
}

}  // namespace tiko

// ---------------------------------------------------------------------------------------------
// Face-part limits

namespace tiko {

bool UserInteraction::CheckMaxFaceparts() {
    // The limits are kept by facePartLimits_; this form checks all parts and the one below a
    // single part by name.
    return facePartLimits_.CheckAll();
}

bool UserInteraction::CheckMaxFaceparts(const std::string& partName) {
    return facePartLimits_.Check(partName);
}

}  // namespace tiko

// ---------------------------------------------------------------------------------------------
// Box and assets

namespace tiko {

float UserInteraction::BoxSlideOutForHome() {
    GameObject* root = GameObject::Find("root_box");
    auto* box = root ? root->GetComponent<AnimateBox>() : nullptr;
    // A missing box gives a length of 0, so the caller goes on to the fade without a pause.
    if (!box) return 0.0f;
    box->SlideOut(false);
    return box->AnimationLength();
}

void UserInteraction::FillCheckboxTable() {
    checkboxesDictionary.clear();
    const std::pair<MenuState, const char*> tabs[] = {{MenuState::Stamps, "ButtonStamps"},
                                                      {MenuState::Paint, "ButtonPaint"},
                                                      {MenuState::Faceparts, "ButtonFaceparts"}};
    // Tags are used because one menu has tabs on several panels. Each checkbox found is added to
    // that menu's list, and SwitchState checks the whole list together.
    for (auto& [menu, tag] : tabs)
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tag))
            for (auto* box : g->GetComponents<engine::UICheckbox>())
                checkboxesDictionary[menu].emplace_back(box);
}

}  // namespace tiko
