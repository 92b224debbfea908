/*
 * Turns recognised gestures into messages for the object under the finger. The start of a gesture
 * selects an object by ray casts, first through the GUI camera and then through the scene camera
 * with masks that depend on the open menu and the zoom. Later steps go to that same selection
 * until the gesture or the last finger ends it. Drags, pinches and twists share this one selection
 * and a set of in-progress flags. A drag can also set didDrag, which makes the next tap be
 * ignored, and a drag that no object takes turns the character.
 */
#include "src/editor/InputManager.h"

#include <any>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/UICamera.h"
#include "engine/physics/Physics.h"
#include "src/animation/CharacterAnimation.h"
#include "src/animation/RotationManager3D.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/StampPaint.h"
#include "src/shared/Game.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFLongPressEvent.h"
#include "src/shared/TFPinchEvent.h"
#include "src/shared/TFTapEvent.h"
#include "src/shared/TFTwistEvent.h"

namespace tiko {

using engine::GameObject;
using engine::SendMessageOptions;
using engine::Vector2;
using Phase = engine::ContinuousGesturePhase;

// These two can be called by name through SendMessage, without a pointer to this class.
ENGINE_MESSAGE_TABLE(InputManager, engine::Behaviour, {"EnableInput", &InputManager::EnableInput},
                     {"DisableInput", &InputManager::DisableInput})

namespace {

// Ten metres reach past everything in the character's scene.
constexpr float kRayLength = 10.0f;
// Layer numbers, not masks: a ray cast needs them shifted, as in 1 << kFacePartLayer.
constexpr int kFacePartLayer = Layers::kFaceParts;
constexpr int kStampLayer = Layers::kStamps;
// Two face parts this close along the ray count as lying on each other.
constexpr float kFacePartDepthSlack = 0.02f;
// Movements shorter than this (pixels) count as taps on controls rather than drags.
constexpr float kControlSlack = 3.0f;
const Vector2 kScreenUp{0.0f, 1.0f};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A drag on one of these leaves didDrag false while it moves, so a slightly slipping finger can
// still press the button. The whole name must match.
bool IsControlThatKeepsTaps(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "WheelPivotButton", "Button_Clear", "Button_Photo",   "Button_Stamps", "Button_Paint",
        "Button_Faceparts", "Button_Back",  "Button_Pattern", "Button_Home"};
    for (auto n : kNames)
        if (n == name) return true;
    return false;
}

// The object's own renderer goes before a child's. Without a renderer or material the queue is 0,
// so the object ranks below whatever has a positive queue.
int RenderQueueOf(GameObject* object) {
    auto* renderer = object->GetComponent<engine::Renderer>();
    if (!renderer) renderer = object->GetComponentInChildren<engine::Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return 0;
    return renderer->sharedMaterial()->renderQueue();
}

}  // namespace

// The links are looked up once, by name or on this object. One that is not found stays empty,
// which is why the methods below test each before using it.
void InputManager::Start() {
    mainCamera = engine::Camera::main();
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    if (GameObject* cam = GameObject::Find("Camera"))
        uiCamera = cam->GetComponent<engine::Camera>();
    if (GameObject* ui = GameObject::Find("UI"))
        userInteraction = ui->GetComponent<UserInteraction>();
    characterRotationManager = GetComponent<RotationManager3D>();
    if (GameObject* character = GameObject::Find("Character"))
        characterAnimation = character->GetComponent<CharacterAnimation>();

    using R = engine::GestureRecognizer;
    listeners_.push_back(R::OnFingerDown.Add([this](const auto& e) { OnFingerDown(e); }, this));
    listeners_.push_back(R::OnFingerUp.Add([this](const auto& e) { OnFingerUp(e); }, this));
    listeners_.push_back(R::OnTap.Add([this](const auto& e) { OnTap(e); }, this));
    listeners_.push_back(R::OnLongPress.Add([this](const auto& e) { OnLongPress(e); }, this));
    listeners_.push_back(R::OnDrag.Add([this](const auto& e) { OnDrag(e); }, this));
    listeners_.push_back(R::OnPinch.Add([this](const auto& e) { OnPinch(e); }, this));
    listeners_.push_back(R::OnTwist.Add([this](const auto& e) { OnTwist(e); }, this));
}

void InputManager::OnDestroy() {
    using R = engine::GestureRecognizer;
    // The list does not record which event gave an id, so each id is offered to all seven.
    for (int id : listeners_) {
        R::OnFingerDown.Remove(id);
        R::OnFingerUp.Remove(id);
        R::OnTap.Remove(id);
        R::OnLongPress.Remove(id);
        R::OnDrag.Remove(id);
        R::OnPinch.Remove(id);
        R::OnTwist.Remove(id);
    }
    listeners_.clear();
}

// ---- Finding objects ----

GameObject* InputManager::FirstHit(engine::Camera* camera, const Vector2& position, int32_t mask) {
    if (!camera) return nullptr;
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(position.x, position.y, 0.0f));
    engine::RaycastHit hit;
    // The GUI lives in units of its own (2048 to the screen's height), seen from far in front.
    float length = camera == uiCamera.get() ? camera->farClipPlane() : kRayLength;
    if (!engine::Physics::Raycast(ray, hit, length, mask)) return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
}

// The mask includes the draggable layer, so an item that can be pulled out of a tray can be tapped
// as well.
GameObject* InputManager::TappableMenuItemAtPosition(const Vector2& position) {
    return FirstHit(uiCamera.get(), position, draggableMenuItemLayer | tappableMenuItemLayer);
}

GameObject* InputManager::DraggableMenuItemAtPosition(const Vector2& position) {
    return FirstHit(uiCamera.get(), position, draggableMenuItemLayer);
}

GameObject* InputManager::PickFacePart(const Vector2& position, int32_t mask) {
    engine::Camera* camera = mainCamera.get();
    if (!camera) return nullptr;
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(position.x, position.y, 0.0f));
    engine::RaycastHit hit;
    // Only what lies on the character counts, and a face part must be the first thing hit.
    if (!engine::Physics::Raycast(ray, hit, kRayLength, tapLayer)) return nullptr;
    // The mask holds more than the face parts' layer, so a body surface in front of a part is hit
    // first and the layer test below then rejects the pick.
    if (!engine::Physics::Raycast(ray, hit, kRayLength, mask) || !hit.collider) return nullptr;
    if (hit.collider->gameObject()->layer() != kFacePartLayer) return nullptr;

    // Of face parts lying on each other the one drawn on top wins, unless another lies clearly
    // in front of it.
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(ray, kRayLength, 1 << kFacePartLayer);
    // The outcome does not hang on the order of the hits. Take A with queue 3002 at distance 5.00
    // and B with queue 3001. At 4.99, B is within the 0.02 slack and A wins; at 4.97, B is clearly
    // nearer and wins, whichever of the two comes first.
    const engine::RaycastHit* best = nullptr;
    int bestQueue = 0;
    for (const auto& candidate : hits) {
        if (!candidate.collider) continue;
        int queue = RenderQueueOf(candidate.collider->gameObject());
        if (!best) {
            best = &candidate;
            bestQueue = queue;
            continue;
        }
        bool clearlyNearer =
            bestQueue >= queue && candidate.distance < best->distance - kFacePartDepthSlack;
        // A higher queue wins even from slightly behind, up to the slack. With equal queues the
        // earlier hit stays unless the other is nearer by more than the slack.
        bool drawnOnTop =
            queue > bestQueue && candidate.distance <= best->distance + kFacePartDepthSlack;
        if (clearlyNearer || drawnOnTop) {
            best = &candidate;
            bestQueue = queue;
        }
    }
    return best ? best->collider->gameObject() : nullptr;
}

GameObject* InputManager::PickStamp(const Vector2& position, int32_t mask) {
    engine::Camera* camera = mainCamera.get();
    if (!camera) return nullptr;
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(position.x, position.y, 0.0f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, kRayLength, tapLayer)) return nullptr;
    if (!engine::Physics::Raycast(ray, hit, kRayLength, mask) || !hit.collider) return nullptr;
    if (hit.collider->gameObject()->layer() != kStampLayer) return nullptr;
    // A stamp is picked up again only on the body part it was pressed onto.
    GameObject* stamp = hit.collider->gameObject();
    auto* paint = stamp->GetComponent<StampPaint>();
    // The zoom state gives the body part's name. A state without an entry allows no stamp to be
    // picked up.
    auto part = colliderNameForState.find(Game::gameState);
    if (!paint || !paint->previousCollider || part == colliderNameForState.end()) return nullptr;
    // A partial match is enough, so several colliders whose names hold the part's name all count
    // as that part.
    if (paint->previousCollider->gameObject()->name().find(part->second) == std::string::npos)
        return nullptr;
    return stamp;
}

GameObject* InputManager::ProbeLayer(const Vector2& position, int32_t mask) {
    // GUI objects are seen by their own camera; a ray from the scene camera would miss their place
    // on the screen.
    if (mask == uiLayer) return FirstHit(uiCamera.get(), position, mask);
    auto facePartMask = layerMaskForState.find(MenuState::Faceparts);
    // The special picks are recognised by comparing the whole mask, so ItemAtPosition must build
    // it the same way, as the menu's mask joined with tapLayer. Any other combination falls
    // through to the plain first hit.
    if (Game::menuState == MenuState::Faceparts && facePartMask != layerMaskForState.end() &&
        mask == (facePartMask->second | tapLayer))
        return PickFacePart(position, mask);
    auto stampMask = layerMaskForState.find(MenuState::Stamps);
    if (Game::menuState == MenuState::Stamps && stampMask != layerMaskForState.end() &&
        mask == (stampMask->second | tapLayer))
        return PickStamp(position, mask);
    return FirstHit(mainCamera.get(), position, mask);
}

GameObject* InputManager::ItemAtPosition(const Vector2& position) {
    // The order is the priority: GUI, then the surface to paint, then what the open menu works on,
    // and last the character itself.
    if (GameObject* item = ProbeLayer(position, uiLayer)) return item;
    // Paint surfaces are probed only during a drag, so a tap with the paint menu open passes on to
    // the later probes. OnDrag therefore sets dragInProgress before it asks for the item.
    if (Game::menuState == MenuState::Paint && dragInProgress) {
        auto paint = layerMaskForPaint.find(Game::gameState);
        if (paint != layerMaskForPaint.end())
            if (GameObject* item = ProbeLayer(position, paint->second)) return item;
    }
    auto menu = layerMaskForState.find(Game::menuState);
    if (menu != layerMaskForState.end())
        if (GameObject* item = ProbeLayer(position, menu->second | tapLayer)) return item;
    // Reached also when a face part or stamp was refused above, so the drag or tap then goes to
    // what lies on tapLayer.
    return ProbeLayer(position, tapLayer);
}

// ---- Fingers ----

void InputManager::OnFingerDown(const engine::FingerDownEvent&) {
    // A new finger starts afresh: a drag remembered from before must not swallow the tap that this
    // finger may make.
    longPressInProgress = false;
    didDrag = false;
    // Counted even while input is disabled, so that the number is still right when it is enabled
    // again.
    ++numberOfFingers;
}

void InputManager::OnFingerUp(const engine::FingerUpEvent& e) {
    --numberOfFingers;
    // The first finger carries the drag, so lifting it ends the drag even if others stay down.
    if (e.index == 0) dragInProgress = false;
    // A lift without a matching press, which would otherwise leave the count one too low for all
    // later gestures.
    if (numberOfFingers < 0) {
        engine::Log::Error("ERROR! numberOfFingers is less than zero!");
        numberOfFingers = 0;
        return;
    }
    // The selection is held until the last finger leaves, since another finger may still be
    // working on it.
    if (numberOfFingers != 0) return;

    dragInProgress = false;
    twistInProgress = false;
    pinchInProgress = false;
    isPainting = false;
    if (IsZoomed(Game::gameState) && !CharacterIsZooming()) ResumeCharacterAnimation();
    if (GameObject* selected = selectedObject.get()) {
        // The handler of "DragEnded" may destroy the object, so the reference is tested again
        // before the second message.
        engine::Ref<GameObject> keep(selected);
        selected->SendMessage("DragEnded", {}, SendMessageOptions::DontRequireReceiver);
        if (keep) keep->SendMessage("GestureEnded", {}, SendMessageOptions::DontRequireReceiver);
    }
    selectedObject.reset();
    draggableObject.reset();
}

// ---- Taps and presses ----

void InputManager::OnTap(const engine::TapGesture& e) {
    // A tap counts only once all fingers are up.
    if (!inputEnabled || numberOfFingers > 0) return;
    // The flag is used up here: one tap is dropped after a drag, and the next one works.
    if (didDrag) {
        didDrag = false;
        return;
    }
    GameObject* item = TappableMenuItemAtPosition(e.position);
    if (!item) item = ItemAtPosition(e.position);
    // Handling the tap may destroy the item; the reference then turns empty and no sound is looked
    // up for it.
    engine::Ref<GameObject> itemRef(item);

    // While zoomed in, a tap beside everything leads back to the whole character.
    if (!item && IsZoomed(Game::gameState)) {
        if (userInteraction) userInteraction->BackToEditCharacter(nullptr);
    } else if (item && item->CompareTag("BodyColliders")) {
        // Body colliders do not handle taps themselves; the controller gets the event with the
        // collider in it.
        if (userInteraction) userInteraction->Tap(TFTapEvent{e, itemRef});
    } else if (item) {
        item->SendMessage("Tap", std::any(TFTapEvent{e, itemRef}),
                          SendMessageOptions::DontRequireReceiver);
    }
    if (itemRef) PlayButtonSound(itemRef.get());
    selectedObject.reset();
}

void InputManager::OnLongPress(const engine::LongPressGesture& e) {
    if (numberOfFingers > 1) return;
    // The draggable layer is asked alone first, so a tray item is found even behind something that
    // is merely tappable.
    GameObject* item = DraggableMenuItemAtPosition(e.position);
    if (!item) item = TappableMenuItemAtPosition(e.position);
    if (!item) return;
    engine::Ref<GameObject> itemRef(item);
    if (Game::menuState == MenuState::Stamps && userInteraction)
        userInteraction->SwitchCurrentStamp();
    // Switching the stamp can remove objects, so the item is tested again before it becomes the
    // selection.
    if (!itemRef) return;
    selectedObject = itemRef;
    // Tells OnDrag that the selection comes from a press, so a drag that starts now carries it on
    // instead of giving up.
    longPressInProgress = true;
    itemRef->SendMessage("LongPress", std::any(TFLongPressEvent{e, itemRef}),
                         SendMessageOptions::RequireReceiver);
}

// ---- Drags ----

void InputManager::OnDrag(const engine::DragGesture& e) {
    if (!inputEnabled || numberOfFingers > 1) return;

    if (e.phase == Phase::Started) {
        dragInProgress = true;
        isPainting = false;
        if (!selectedObject) {
            if (Game::menuState == MenuState::Stamps && userInteraction)
                userInteraction->SwitchCurrentStamp();
            // The start position is used because the finger has already moved by the time the drag
            // is recognised. The item that could be pulled out is remembered separately, as the
            // choice between pulling and scrolling needs more movement.
            selectedObject = ItemAtPosition(e.startPosition);
            draggableObject = DraggableMenuItemAtPosition(e.startPosition);
        } else if (!longPressInProgress) {
            // Another gesture, such as a pinch, already holds the selection, so this drag stays
            // out until a new one starts.
            dragInProgress = false;
            return;
        }
    }
    // Also stops the closing step if the first finger's lift was reported earlier, as OnFingerUp
    // has then cleared the flag.
    if (!dragInProgress) return;

    const Vector2 moved = e.position - e.startPosition;

    // Pulling an item out of a tray: a drag that leaves steeply upwards takes the item, a flatter
    // one scrolls the tray.
    if (e.phase == Phase::Updated && selectedObject && draggableObject &&
        !Contains(selectedObject->name(), "Wheel") &&
        engine::Vec2::Magnitude(moved) > minDragDistance) {
        // Decided once per drag: both branches empty draggableObject, so later steps skip this
        // block. A movement of (10, 100) is close to straight up, one of (100, 10) nearly level.
        if (engine::Vec2::Angle(kScreenUp, moved) < dragAngle) {
            // The old selection must end its gesture before the item takes over, or it would never
            // hear that the finger has left it.
            selectedObject->SendMessage("GestureEnded", {},
                                        SendMessageOptions::DontRequireReceiver);
            selectedObject = draggableObject;
            // Taken once; the rest of the drag moves the item.
            draggableObject.reset();
            if (selectedObject)
                selectedObject->SendMessage("DragStarted", std::any(TFDragEvent{e, selectedObject}),
                                            SendMessageOptions::RequireReceiver);
        } else {
            draggableObject.reset();
        }
    }

    // Only updates without movement are skipped. The first and last steps pass even with a zero
    // delta.
    const bool standingStill =
        e.phase == Phase::Updated && e.deltaMove.x == 0.0f && e.deltaMove.y == 0.0f;
    if (!standingStill) {
        GameObject* selected = selectedObject.get();
        const bool onBodyCollider = selected && selected->CompareTag("BodyColliders");

        // Tested at each step until it succeeds, then kept for the rest of the drag. As the
        // movement is measured from the start, a drag that begins sideways can still become a
        // stroke.
        if (Game::menuState == MenuState::Paint && !isPainting && onBodyCollider &&
            engine::Vec2::Magnitude(moved) > minDragDistance) {
            // Strokes run up and down the body part; sideways movement turns the character.
            isPainting = engine::Vec2::Angle(kScreenUp, moved) < paintAngle ||
                         engine::Vec2::Angle(kScreenUp, -moved) < paintAngle;
        }

        auto part = colliderNameForState.find(Game::gameState);
        if (selected && !onBodyCollider && !selected->CompareTag("NonDraggable")) {
            selected->SendMessage("Drag", std::any(TFDragEvent{e, selectedObject}),
                                  SendMessageOptions::DontRequireReceiver);
            // Small slips on a control keep its tap: 2 pixels sideways on the colour picker leave
            // didDrag false, 5 set it. The wheel's arm is judged by vertical movement instead.
            const std::string& name = selected->name();
            bool keepsTap = (name == "Panel_ColorPicker" && std::fabs(moved.x) < kControlSlack) ||
                            IsControlThatKeepsTaps(name) ||
                            (Contains(name, "WheelArm") && std::fabs(moved.y) < kControlSlack);
            didDrag = !keepsTap;
        } else if (onBodyCollider && Game::menuState == MenuState::Paint && isPainting &&
                   part != colliderNameForState.end() && Contains(selected->name(), part->second)) {
            // Paint reaches only the part that is zoomed in. A stroke on another body collider
            // falls to the next branch and turns the character.
            selected->SendMessage("Drag", std::any(TFDragEvent{e, selectedObject}),
                                  SendMessageOptions::DontRequireReceiver);
            didDrag = true;
        } else if (!selected || !selected->CompareTag("NonDraggable")) {
            TurnCharacter(e);
            // Only sideways movement turns the character into a drag here: (2, 40) leaves a
            // following tap alive, (4, 0) does not.
            didDrag = std::fabs(moved.x) > kControlSlack;
        }
    }

    if (e.phase == Phase::Ended) {
        isPainting = false;
        dragInProgress = false;
        twistInProgress = false;
        pinchInProgress = false;
        if (GameObject* selected = selectedObject.get()) {
            engine::Ref<GameObject> keep(selected);
            // Sent whatever the selection is, so that an object passed over by the branches above
            // still sees the end of the drag.
            selected->SendMessage("Drag", std::any(TFDragEvent{e, keep}),
                                  SendMessageOptions::DontRequireReceiver);
            if (keep)
                keep->SendMessage("GestureEnded", {}, SendMessageOptions::DontRequireReceiver);
            didDrag = true;
        }
        selectedObject.reset();
    }
}

// ---- Two fingers ----

// Pinch and twist share one rule: select at the start, send every step to the selection, and
// end the selection once no other gesture holds it.
template <class Record, class Gesture>
void InputManager::TwoFingerStep(const Gesture& e, bool& inProgress, bool otherTwoFinger,
                                 const char* message) {
    if (!inputEnabled) return;
    if (e.phase == Phase::Started) {
        inProgress = true;
        // A selection made by a drag or the other two-finger gesture is kept, so both act on one
        // object even if the fingers' centre lies elsewhere.
        if (!selectedObject) selectedObject = ItemAtPosition(e.position);
    }
    if (inProgress && selectedObject) {
        didDrag = true;
        selectedObject->SendMessage(message, std::any(Record{e, selectedObject}),
                                    SendMessageOptions::DontRequireReceiver);
    }
    if (e.phase == Phase::Ended) {
        inProgress = false;
        // If a twist ends while the pinch goes on, only the twist's flag is cleared; the pinch's
        // own end then finds no other gesture and releases the object.
        if (!dragInProgress && !otherTwoFinger) {
            if (selectedObject)
                selectedObject->SendMessage("GestureEnded", {},
                                            SendMessageOptions::DontRequireReceiver);
            selectedObject.reset();
        }
    }
}

void InputManager::OnPinch(const engine::PinchGesture& e) {
    // Each gesture passes its own flag to be changed and the other's as a plain value, which is
    // enough to know whether the selection is still held.
    TwoFingerStep<TFPinchEvent>(e, pinchInProgress, twistInProgress, "Pinch");
}

void InputManager::OnTwist(const engine::TwistGesture& e) {
    TwoFingerStep<TFTwistEvent>(e, twistInProgress, pinchInProgress, "Twist");
}

// ---- Switching input ----

void InputManager::DisableInput() {
    inputEnabled = false;
    // With the flags cleared, a drag under way does not go on when input returns; it takes a new
    // start.
    dragInProgress = false;
    twistInProgress = false;
    pinchInProgress = false;
    SetGuiInput(false);
}

void InputManager::EnableInput() {
    inputEnabled = true;
    SetGuiInput(true);
}

// ---- Links to the scene's other components ----

void InputManager::SetGuiInput(bool on) {
    engine::Camera* gui = uiCamera.get();
    if (!gui) return;
    // The GUI's handlers read mouse and touch by themselves, so ignoring gestures here would not
    // stop its buttons.
    for (auto* handler : gui->gameObject()->GetComponents<engine::UICamera>()) {
        handler->useMouse = on;
        handler->useTouch = on;
    }
}

void InputManager::PlayButtonSound(GameObject* item) {
    UserInteraction* ui = userInteraction.get();
    if (!ui) return;
    const std::string& name = item->name();
    // At most one sound plays, and tags go before names: a wheel button tagged "UIButton" gets the
    // plain button sound.
    if (item->CompareTag("UIButton"))
        ui->PlayClip(ui->clips.buttonUpClip);
    else if (item->CompareTag("ButtonStamps") || item->CompareTag("ButtonPaint") ||
             item->CompareTag("ButtonFaceparts") || item->CompareTag("ButtonAccessories") ||
             item->CompareTag("Button3DObjects"))
        ui->PlayClip(ui->clips.menuButtonClip);
    else if (Contains(name, "ColorPickerButton") || Contains(name, "WheelButton"))
        ui->PlayClip(ui->clips.colorPickerButtonClip);
}

bool InputManager::CharacterIsZooming() const {
    // Without a character animation the answer is no.
    return characterAnimation && characterAnimation->isZooming;
}

void InputManager::ResumeCharacterAnimation() {
    if (characterAnimation) characterAnimation->ResumeAnimation();
}

void InputManager::TurnCharacter(const engine::DragGesture& e) {
    // The selection in the event may be empty, as a drag beside everything turns the character
    // too.
    if (characterRotationManager) characterRotationManager->Drag(TFDragEvent{e, selectedObject});
}

}  // namespace tiko
