#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/UIPanel.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "src/editor/EditorColliders.h"
#include "src/editor/FacePartLimits.h"
#include "src/editor/MenuAtlases.h"
#include "src/editor/MenuChoreography.h"
#include "src/paint/StampMemory.h"
#include "src/shared/EditorLink.h"
#include "src/shared/GameState.h"
#include "src/shared/MenuState.h"
#include "src/shared/PanelHeights.h"
#include "src/shared/TFTapEvent.h"

namespace engine {
class AudioClip;
class AudioSource;
class UICheckbox;
}  // namespace engine

namespace tiko {

class CharacterAnimation;
class SaveCharacter;
class InputManager;

// The editor controller on "UI": owns the zoom state and the open tool menu (kept in Game),
// zooms the camera onto the tapped body part and back, answers the Back key, hands colours to
// the brush and the stamps, and leaves for the start menu. Its independent pieces are helpers it
// owns: the menus' choreographies, the menus' picture atlases, the collider sets, the face-part
// limits. The tools reach it only through EditorLink.
class UserInteraction : public EditorLink {
    ENGINE_MESSAGES()
  private:
    // Declared first: the public names below refer into them.
    EditorColliders colliders_;
    MenuAtlases atlases_;
    FacePartLimits facePartLimits_;
    MenuChoreography choreography_{*this, colliders_};
    // What the choreographies move and play; the fields below of the same meaning refer into it.
    MenuChoreography::Stage stage_;

  public:
    UserInteraction();

    // ---- Links found at creation ----
    engine::Ref<CharacterAnimation> characterAnimation;
    engine::Ref<SaveCharacter> saveCharacter;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<InputManager>& inputManager = stage_.router;
    // The two stamp objects take turns; the current one takes the next stamp.
    engine::Ref<engine::GameObject> stamp1;
    engine::Ref<engine::GameObject> stamp2;
    engine::Ref<engine::GameObject> currentStamp;
    engine::Ref<engine::GameObject> photoObj;
    engine::Ref<engine::GameObject> panelPhoto;
    engine::Ref<engine::AudioSource> musicSource;
    // The stamps' surface copies and scale and turn memory, beside the controller on "UI".
    engine::Ref<StampMemory> stampMemory;

    // ---- Sounds, set by the scene ----
    EditorClips& clips = stage_.clips;

    // Subtracted from a picked colour: brightens it a little.
    engine::Color colorModifier{-0.03f, -0.03f, -0.03f, 0.0f};

    // ---- Panels and buttons ----
    engine::Ref<engine::GameObject> panelEditCharacter, panelZoomedInHead, panelZoomedInArm,
        panelZoomedInLegs, panelZoomedInChest, panelStamps, panelColorPicker, panelFaceStamps,
        buttonColorWheel;
    engine::Ref<engine::GameObject>& panelColorWheel = stage_.colorWheel;
    engine::Ref<engine::GameObject>& panelBackDrop = stage_.backdrop;
    engine::Ref<engine::GameObject>& panelEditCharBottom = stage_.bottomBar;
    // Image buttons: their sprites fade, their colliders take taps.
    engine::Ref<engine::GameObject> buttonPhoto, buttonPattern;
    engine::Ref<engine::GameObject>& buttonClean = stage_.buttonClean;
    engine::Ref<engine::GameObject>& buttonHome = stage_.buttonHome;
    engine::Ref<engine::UIPanel>& buttonBack = stage_.buttonBack;

    // ---- Atlases, kept by the atlas helper; the scene sets the reference atlases here ----
    std::shared_ptr<engine::UIAtlas>& guiPanelAtlas = atlases_.guiPanelAtlas;
    std::shared_ptr<engine::UIAtlas>& guiPanelNoAlphaAtlas = atlases_.guiPanelNoAlphaAtlas;
    std::shared_ptr<engine::UIAtlas>& stampsAtlas1 = atlases_.stampsAtlas1;
    std::shared_ptr<engine::UIAtlas>& stampsAtlas2 = atlases_.stampsAtlas2;
    std::shared_ptr<engine::UIAtlas>& facePartsAtlas = atlases_.facePartsAtlas;
    const std::shared_ptr<engine::UIAtlas>& emptyAtlas = atlases_.emptyAtlas;
    const std::shared_ptr<engine::Material>& facePartsMenuMaterial = atlases_.facePartsMenuMaterial;

    // The body collider last tapped.
    engine::Ref<engine::GameObject> selectedBodyPart;

    GameState previousState = GameState::EditCharacter;
    MenuState previousMenu = MenuState::None;

    // ---- Panel heights, GUI units ----
    int32_t& MENUPANEL_Y_POSITION_IN = stage_.menuIn;
    int32_t& MENUPANEL_Y_POSITION_OUT = stage_.menuOut;
    int32_t& BUTTONPANEL_Y_POSITION_IN = stage_.buttonIn;
    int32_t& BUTTONPANEL_Y_POSITION_OUT = stage_.buttonOut;
    int32_t& BACKDROP_Y_POSITION_IN = stage_.backdropIn;
    int32_t& BACKDROP_Y_POSITION_OUT = stage_.backdropOut;
    float NOTCH_COMPENSATION_FACTOR = 0.7f;
    float& colorWheelOrgPosX = stage_.colorWheelX;

    int32_t stampMenuVisitCount = 0;

    // ---- Tables filled at creation ----
    std::map<GameState, engine::Ref<engine::GameObject>> zoomPanelsDictionary;
    std::map<GameState, engine::Vector3> cameraZoomPosDictionary;
    std::map<GameState, engine::Vector3> cameraZoomRotDictionary;
    std::map<MenuState, engine::Ref<engine::GameObject>> menuPanelsDictionary;
    std::map<MenuState, std::vector<engine::Ref<engine::UICheckbox>>> checkboxesDictionary;
    std::map<engine::GameObject*, engine::Ref<engine::GameObject>> pickerToWheelDictionary;
    std::map<engine::GameObject*, engine::Ref<engine::GameObject>> wheelToPickerDictionary;
    std::map<GameState, std::string> stateBodyPartsDictionary;

    engine::Color currentPaletteBColor{1, 1, 1, 1};

    // The panels that state changes switch on and off.
    std::vector<engine::Ref<engine::GameObject>> itemsToDeactivate;

    // ---- Lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    // ---- States ----
    void SwitchState(GameState gState, MenuState mState);
    void Tap(const TFTapEvent& touchEvent);
    void ZoomHead();
    void ZoomChest();
    void ZoomLeftArm();
    void ZoomRightArm();
    void ZoomLegs();
    void ZoomFullBody();
    void BackToEditCharacter(engine::GameObject* button);
    void TappedOnPaintMenu(engine::GameObject* button);
    void TappedOnStampMenu(engine::GameObject* button);
    void TappedOnFaceStampMenu(engine::GameObject* button);
    void SwitchBackgroundPattern(engine::GameObject* button);
    void ClearCharacterButton(engine::GameObject* button);
    // The colour wheel's pivot: folds the wheel when it is open, unfolds it otherwise.
    void TappedOnColorSelectWheel(engine::GameObject* button);

    // ---- Photo ----
    void ButtonPhoto(engine::GameObject* button);
    void ButtonPhotoDone(engine::GameObject* button);
    void ButtonSaveScreenshot(engine::GameObject* button);

    // ---- Colours ----
    // Every body collider's brush gets c brightened by the colour modifier (the colour picker).
    void SetColorFromPaletteA(const engine::Color& c) override;
    void SetColorFromPaletteB(const engine::Color& c) override;
    engine::Color ColorModifier() const override { return colorModifier; }
    engine::Color StampColor() const override { return currentPaletteBColor; }
    void SetStartColor(const engine::Color& c);

    // ---- Stamps ----
    void SwitchCurrentStamp();
    engine::GameObject* CurrentStamp() const override { return currentStamp.get(); }
    void DisablePreviousStamp() override;
    void ClearPreviousStampTextures();

    // ---- Face parts ----
    bool CheckMaxFaceparts() override;
    bool CheckMaxFaceparts(const std::string& partName) override;

    // ---- Colliders ----
    void EnableBodyColliders();
    void DisablePoseColliders();

    // ---- Choreographies and atlases, for the box and the photo ----
    engine::Routine HideAllButtons(bool hide, float delay);
    void TweenEditCharacterButtons(float delay, float target) override;
    void LoadDelayedAtlases();

    // ---- Leaving ----
    void BackToStartMenu();
    void LoadStartMenu();
    void ActuallyLoadStartMenu();
    void UnloadRenderTextures();

    // One-shot on the main camera's audio source.
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
    void PlaySound(Sound sound) override;

  private:
    void CreatePaintSurfaces();
    void SetStampColors(const engine::Color& c);
    void TweenFromEditCharacterState();
    void TweenToEditCharacterState();
    void TweenButtonsInOut(engine::Ref<engine::GameObject> panel);
    void TweenPaperInOut(engine::Ref<engine::GameObject> panel);
    void BringPaintMenu();
    void HideColorWheel();
    void DisableMenusForState(GameState next, MenuState nextMenu);
    void SwitchMenu(MenuState state);
    void SwitchZoomState(GameState state);
    void ZoomOnPart(GameState state, bool resetRotationFirst);
    void ZoomStart();
    void ZoomComplete();
    void ResetCharacterRotation();
    void FitTraysToScreen();
    void FillTables(bool tallScreen);
    void FillColorButtonMaps();
    void SetStampImageColors(const engine::Color& c);
    void HideAllButtonsMessage(bool hide);
    // Links to the scene's other components.
    void StartMusic();
    void FindButtons();
    void FillCheckboxTable();
    void SetEditCharacterButtonsAlpha(float alpha);
    static void SetSpriteColorsNamed(engine::GameObject* root, const char* namePart,
                                     const engine::Color& c);
    void CharacterZoomStarted(bool zoomedIn);
    void CharacterZoomEnded(bool wholeCharacter, const std::string& editedBodyPart);
    float BoxSlideOutForHome();
    static bool IsTallScreen();
};

}  // namespace tiko
