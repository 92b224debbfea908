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
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIPanel.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Easing.h"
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
// zooms the camera onto the tapped body part and back, runs the menus' choreographies, swaps
// the menus' picture atlases in and out, answers the Back key, limits the face parts, keeps a
// snapshot of a body part's stamp surface, and leaves for the start menu.
class UserInteraction : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    UserInteraction();

    // ---- Links found at creation ----
    engine::Ref<CharacterAnimation> characterAnimation;
    engine::Ref<SaveCharacter> saveCharacter;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<InputManager> inputManager;
    // The two stamp objects take turns; the current one takes the next stamp.
    engine::Ref<engine::GameObject> stamp1;
    engine::Ref<engine::GameObject> stamp2;
    engine::Ref<engine::GameObject> currentStamp;
    engine::Ref<engine::GameObject> photoObj;
    engine::Ref<engine::GameObject> panelPhoto;
    engine::Ref<engine::AudioSource> musicSource;

    // ---- Sounds, set by the scene ----
    std::shared_ptr<engine::AudioClip> palettebOpenClip, palettebCloseClip, toolsBGInClip,
        toolsBGOutClip, toolsButtonsInClip, toolsButtonsOutClip, toolsPapersInClip,
        toolsPapersOutClip, facepartTakeClip, facepartTake2Clip, charTapClip, facepartAwayClip,
        stampTakeClip, stickerJump, buttonUpClip, menuButtonClip, colorPickerButtonClip, cameraClip;

    // Subtracted from a picked colour: brightens it a little.
    engine::Color colorModifier{-0.03f, -0.03f, -0.03f, 0.0f};

    // ---- Panels and buttons ----
    engine::Ref<engine::GameObject> panelEditCharacter, panelZoomedInHead, panelZoomedInArm,
        panelZoomedInLegs, panelZoomedInChest, panelColorWheel, panelStamps, panelColorPicker,
        panelFaceStamps, panelBackDrop, buttonColorWheel, panelEditCharBottom;
    // Image buttons: their sprites fade, their colliders take taps.
    engine::Ref<engine::GameObject> buttonPhoto, buttonClean, buttonPattern, buttonHome;
    engine::Ref<engine::UIPanel> buttonBack;

    // ---- Atlases ----
    // Reference atlases the scene's widgets draw from; their replacements are swapped here.
    std::shared_ptr<engine::UIAtlas> guiPanelAtlas, guiPanelNoAlphaAtlas, stampsAtlas1,
        stampsAtlas2, facePartsAtlas;
    std::shared_ptr<engine::UIAtlas> emptyAtlas;
    std::shared_ptr<engine::Material> facePartsMenuMaterial;
    std::string guiPanelAtlasName, guiPanelNoAlphaAtlasName, stampsAtlasName1, stampsAtlasName2,
        facePartsAtlasName, facePartsMenuTextureName;

    // ---- Colliders ----
    std::vector<engine::Ref<engine::Collider>> bodyColliders;
    std::vector<engine::Ref<engine::Collider>> bodyPoseColliders;
    engine::Ref<engine::GameObject> selectedBodyPart;

    GameState previousState = GameState::EditCharacter;
    MenuState previousMenu = MenuState::None;

    // ---- Panel heights, GUI units ----
    int32_t MENUPANEL_Y_POSITION_IN = PanelHeights::kMenuPanelIn;
    int32_t MENUPANEL_Y_POSITION_OUT = PanelHeights::kMenuPanelOut;
    int32_t BUTTONPANEL_Y_POSITION_IN = PanelHeights::kButtonPanelIn;
    int32_t BUTTONPANEL_Y_POSITION_OUT = PanelHeights::kButtonPanelOut;
    int32_t BACKDROP_Y_POSITION_IN = PanelHeights::kBackdropIn;
    int32_t BACKDROP_Y_POSITION_OUT = PanelHeights::kBackdropOut;
    float NOTCH_COMPENSATION_FACTOR = 0.7f;
    float colorWheelOrgPosX = 0.0f;

    int32_t stampMenuVisitCount = 0;
    bool facepartCheckReturnValue = false;

    // ---- Tables filled at creation ----
    std::map<GameState, engine::Ref<engine::GameObject>> zoomPanelsDictionary;
    std::map<GameState, engine::Vector3> cameraZoomPosDictionary;
    std::map<GameState, engine::Vector3> cameraZoomRotDictionary;
    std::map<MenuState, engine::Ref<engine::GameObject>> menuPanelsDictionary;
    std::map<MenuState, std::vector<engine::Ref<engine::UICheckbox>>> checkboxesDictionary;
    std::map<engine::GameObject*, engine::Ref<engine::GameObject>> pickerToWheelDictionary;
    std::map<engine::GameObject*, engine::Ref<engine::GameObject>> wheelToPickerDictionary;
    std::map<GameState, std::string> stateBodyPartsDictionary;

    // Last scale and rotation of each stamp, per zoomed state.
    std::map<GameState, std::map<std::string, float>> previousScaleForGameStateAndStamp;
    std::map<GameState, std::map<std::string, float>> previousRotationForGameStateAndStamp;

    engine::Color currentPaletteBColor{1, 1, 1, 1};

    std::shared_ptr<engine::RenderTexture> previousStampTexture;
    std::shared_ptr<engine::RenderTexture> previousStampTextureSmall;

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

    // ---- Photo (UserInteractionPhoto.cpp) ----
    void ButtonPhoto(engine::GameObject* button);
    void ButtonPhotoDone(engine::GameObject* button);
    void ButtonSaveScreenshot(engine::GameObject* button);

    // ---- Colours ----
    // Every body collider's brush gets c brightened by the colour modifier (the colour picker).
    void SetColorFromPaletteA(const engine::Color& c);
    void SetColorFromPaletteB(const engine::Color& c);
    void SetStartColor(const engine::Color& c);

    // ---- Stamps ----
    void SwitchCurrentStamp();
    // When the current stamp lies on a body part, the other one can no longer be picked up.
    void DisablePreviousStamp();
    void SavePreviousStampTexture(const std::string& bodyPart);
    void RestorePreviousStampTexture(const std::string& bodyPart);
    void ClearPreviousStampTextures();

    // ---- Face parts ----
    bool CheckMaxFaceparts();
    bool CheckMaxFaceparts(const std::string& partName);

    // ---- Colliders ----
    void EnableBodyColliders();
    void DisableBodyCollider(const std::string& part);
    void DisablePoseColliders();
    void EnablePoseCollider(const std::string& part);

    // ---- Transitions (UserInteractionTransitions.cpp) ----
    engine::Routine TweenButtons(float delay, engine::Ref<engine::GameObject> obj, float duration,
                                 engine::Ease easeType, float yPos);
    engine::Routine TweenBackdrop(float delay, engine::Ref<engine::GameObject> obj, float duration,
                                  engine::Ease easeType, float yPos);
    engine::Routine TweenPaper(float delay, engine::Ref<engine::GameObject> obj, float duration,
                               engine::Ease easeType, float yPos);
    engine::Routine TweenButtonBack(float delay);
    engine::Routine TweenEditCharacter(float delay, float target);
    engine::Routine PlayDelayedAudio(std::shared_ptr<engine::AudioClip> clip, float delay);
    engine::Routine EnableInput(float delay);
    engine::Routine HideAllButtons(bool hide, float delay);
    engine::Routine TweenFromEditCharacterStateComplete(float delay);
    engine::Routine TweenToEditCharacterStateComplete(float delay);
    engine::Routine TweenPaperInOutComplete(float delay);
    void TweenEditCharacterButtons(float delay, float target);
    void TweenFromEditCharacterState();
    void TweenToEditCharacterState();
    void TweenButtonsInOut(engine::Ref<engine::GameObject> panel);
    void TweenPaperInOut(engine::Ref<engine::GameObject> panel);
    void BringPaintMenu();
    void ShowColorWheel();
    void HideColorWheel();

    // ---- Atlases (UserInteractionAtlases.cpp) ----
    void PrepareToLoadGUIAtlases();
    void LoadAtlasAlwaysUnload(bool load, const std::shared_ptr<engine::UIAtlas>& atlas,
                               const std::string& atlasName);
    void LoadAtlas(bool load, const std::shared_ptr<engine::UIAtlas>& atlas,
                   const std::string& atlasName);
    void LoadDelayedAtlases();
    void ResetAtlases();
    void UnloadAtlases();

    // ---- Leaving ----
    void BackToStartMenu();
    void LoadStartMenu();
    void ActuallyLoadStartMenu();
    void UnloadRenderTextures();

    // One-shot on the main camera's audio source.
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

  private:
    // Painting (UserInteractionPaint.cpp).
    void CreatePaintSurfaces();
    void SetStampColors(const engine::Color& c);
    void TapBrush(const TFTapEvent& touchEvent);
    // The snapshot whose width matches the body part's stamp surface.
    engine::RenderTexture* SnapshotFor(const engine::RenderTexture* surface) const;
    void DisableMenusForState(GameState next, MenuState nextMenu);
    void SwitchMenu(MenuState state);
    void SwitchZoomState(GameState state);
    void ZoomOnPart(GameState state, const char* poseColliderPart, bool resetRotationFirst);
    void ZoomStart();
    void ZoomComplete();
    void ResetCharacterRotation();
    void SetButtonCollidersEnabled(bool on);
    void SetBackButtonColliderEnabled(bool on);
    void SetWheelButtonColliderEnabled(bool on);
    void SetInputEnabled(bool on);
    void FitTraysToScreen();
    void FillTables(bool tallScreen);
    void FillColorButtonMaps();
    void ParkPanel(engine::GameObject* panel, float y);
    void SetStampImageColors(const engine::Color& c);
    void HideColorWheelInvoked();
    void HideAllButtonsMessage(bool hide);
    engine::Ref<engine::GameObject> buttonBackObject_;
    engine::Routine TweenLocalY(float delay, engine::Ref<engine::GameObject> obj, float duration,
                                engine::Ease easeType, float yPos);
    // Links to the scene's other components.
    void LoadResourcesAtCreation();
    void StartMusic();
    void FindButtons();
    void FillCheckboxTable();
    static void SetChecked(engine::UICheckbox* box, bool checked);
    void SetBackButtonBehaviourEnabled(bool on);
    void SetEditCharacterButtonsAlpha(float alpha);
    void TweenEditCharacterButtonsAlpha(float alpha, float seconds);
    void TweenBackButtonAlpha(float alpha, float seconds);
    static void SetSpriteColorsNamed(engine::GameObject* root, const char* namePart,
                                     const engine::Color& c);
    void CharacterZoomStarted(bool zoomedIn);
    void CharacterZoomEnded(bool wholeCharacter, const std::string& editedBodyPart);
    void CharacterStopPose(GameState state);
    bool CharacterIsZooming() const;
    void FadeOutFromWhite(engine::GameObject* whitePlane);
    void FadeToWhite(engine::GameObject* whitePlane);
    float BoxSlideOutForHome();
    static bool IsTallScreen();
    static bool IsLowMemoryDevice();
    bool IsAtlasLoaded(const std::shared_ptr<engine::UIAtlas>& atlas,
                       const std::string& atlasName) const;
};

}  // namespace tiko
