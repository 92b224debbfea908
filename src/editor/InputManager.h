#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gestures/GestureEvents.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Vector.h"
#include "src/shared/GameState.h"
#include "src/shared/Layers.h"
#include "src/shared/MenuState.h"
#include "src/shared/ZoomedParts.h"

namespace tiko {

class UserInteraction;
class CharacterAnimation;
class RotationManager3D;

// The gesture router of the editor: hears every gesture of the recogniser, finds the object
// under it through the GUI camera and the main camera, and delivers it as a named message
// ("Tap", "LongPress", "DragStarted", "Drag", "DragEnded", "GestureEnded", "Pinch", "Twist").
// Decides whether a drag paints, pulls an item out of a tray, scrolls a tray or turns the
// character. Sits on the main camera.
class InputManager : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    // Start fills these five links. Each may be null when the scene lacks the object, so test
    // before use.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<UserInteraction> userInteraction;
    engine::Ref<RotationManager3D> characterRotationManager;
    engine::Ref<CharacterAnimation> characterAnimation;

    // The receiver of the running gesture's messages, set at its start or by a long press and
    // cleared at its end.
    engine::Ref<engine::GameObject> selectedObject;
    // The tray item a drag may still pull out. It is cleared once the drag's direction has been
    // judged, which keeps that choice from being made twice.
    engine::Ref<engine::GameObject> draggableObject;

    bool dragInProgress = false;
    bool twistInProgress = false;
    bool pinchInProgress = false;
    bool isPainting = false;
    bool longPressInProgress = false;
    // Tells OnTap that the finger has moved, so the tap is dropped; the next finger down clears
    // it.
    bool didDrag = false;
    bool inputEnabled = true;

    // Fingers now on the screen, kept at 0 or above. Gestures are cleaned up when it returns to 0.
    int32_t numberOfFingers = 0;

    // These four are bit masks for raycasts, unlike the plain layer numbers they are made from.
    int32_t uiLayer = Layers::Mask(Layers::kGui);
    int32_t tapLayer = Layers::kTapMask;
    int32_t draggableMenuItemLayer = Layers::Mask(Layers::kDraggableMenuItems);
    int32_t tappableMenuItemLayer = Layers::Mask(Layers::kTappableMenuItems);

    // Both angles are in degrees from the vertical: dragAngle from straight up only, paintAngle
    // from up or down. Neither is looked at until the finger is more than minDragDistance from its
    // start.
    float dragAngle = 65.0f;
    float paintAngle = 50.0f;
    float minDragDistance = 5.0f;

    std::map<MenuState, int32_t> layerMaskForState{
        {MenuState::Accessories, Layers::Mask(Layers::kAccessories)},
        {MenuState::Headparts, Layers::Mask(Layers::kHeadparts)},
        {MenuState::Faceparts, Layers::Mask(Layers::kFaceParts)},
        {MenuState::Stamps, Layers::Mask(Layers::kStamps)},
    };
    std::map<GameState, int32_t> layerMaskForPaint{
        {GameState::ZoomedInHead, Layers::Mask(Layers::kHeadTap)},
        {GameState::ZoomedInBody, Layers::Mask(Layers::kBodyTap)},
        {GameState::ZoomedInLeftArm, Layers::Mask(Layers::kArmLTap)},
        {GameState::ZoomedInRightArm, Layers::Mask(Layers::kArmRTap)},
        {GameState::ZoomedInLegs, Layers::Mask(Layers::kLegsTap)},
    };
    std::map<GameState, std::string> colliderNameForState =
        ZoomedParts::Table(&ZoomedParts::Part::collider);

    void Start() override;
    void OnDestroy() override;

    // The recogniser's events.
    void OnFingerDown(const engine::FingerDownEvent& e);
    void OnFingerUp(const engine::FingerUpEvent& e);
    void OnTap(const engine::TapGesture& e);
    void OnLongPress(const engine::LongPressGesture& e);
    void OnDrag(const engine::DragGesture& e);
    void OnPinch(const engine::PinchGesture& e);
    void OnTwist(const engine::TwistGesture& e);

    void EnableInput();
    void DisableInput();

    // The object a gesture at a screen point addresses, or null.
    engine::GameObject* ItemAtPosition(const engine::Vector2& position);
    engine::GameObject* TappableMenuItemAtPosition(const engine::Vector2& position);
    engine::GameObject* DraggableMenuItemAtPosition(const engine::Vector2& position);

  private:
    template <class Record, class Gesture>
    void TwoFingerStep(const Gesture& e, bool& inProgress, bool otherTwoFinger,
                       const char* message);
    engine::GameObject* ProbeLayer(const engine::Vector2& position, int32_t mask);
    engine::GameObject* FirstHit(engine::Camera* camera, const engine::Vector2& position,
                                 int32_t mask);
    engine::GameObject* PickFacePart(const engine::Vector2& position, int32_t mask);
    engine::GameObject* PickStamp(const engine::Vector2& position, int32_t mask);
    void PlayButtonSound(engine::GameObject* item);
    void SetGuiInput(bool on);
    bool CharacterIsZooming() const;
    void ResumeCharacterAnimation();
    void TurnCharacter(const engine::DragGesture& e);

    std::vector<int> listeners_;
};

}  // namespace tiko
