#include "src/paint/StampPaintBase.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "src/animation/CharacterAnimation.h"
#include "src/paint/PaintTables.h"
#include "src/shared/Game.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(StampPaintBase, Behaviour, {"Drag", &StampPaintBase::DragMessage},
                     {"LongPress", &StampPaintBase::LongPress}, {"Pinch", &StampPaintBase::Pinch},
                     {"Twist", &StampPaintBase::Twist})

StampPaintBase::StampPaintBase()
    : layerMaskForState(PaintTables::LayerMaskForState()),
      bodyPartForState(PaintTables::BodyPartForState()) {}

void StampPaintBase::Start() {
    Setup();
}

void StampPaintBase::Setup() {
    selectedCamera = engine::Camera::main();
    if (engine::GameObject* character = engine::GameObject::Find("Character"))
        charAnim = character->GetComponent<CharacterAnimation>();
}

namespace {
float Entry(const std::map<GameState, float>& table) {
    auto it = table.find(Game::gameState);
    return it != table.end() ? it->second : 0.0f;
}
}  // namespace

float StampPaintBase::StartSize() const {
    return Entry(originalScaleForState);
}
float StampPaintBase::MinSize() const {
    return StartSize() * Entry(minScaleForState);
}
float StampPaintBase::MaxSize() const {
    return StartSize() * Entry(maxScaleForState);
}

void StampPaintBase::DragStarted(engine::Vector2 position) {
    if (isDragging) return;
    gameObject()->SetLayer(PaintTables::kDecalInAirLayer);
    auto mask = layerMaskForState.find(Game::gameState);
    currentLayerMask = mask != layerMaskForState.end() ? mask->second : 0;
    currentLayer = 0;
    currentCollider.reset();
    fingerPosition = previousPosition = position + engine::Vector2(0, dragOffset);
    BeginGesture();
    isDragging = true;
}

void StampPaintBase::BeginGesture() {
    if (isDragging || isRotating || isScaling || !charAnim) return;
    auto region = bodyPartForState.find(Game::gameState);
    if (region != bodyPartForState.end()) charAnim->FreezeAnimationInPose(region->second);
}

bool StampPaintBase::Drag(const TFDragEvent& e) {
    using Phase = engine::ContinuousGesturePhase;
    switch (e.gesture.phase) {
        case Phase::Started:
            if (!isScaling && !isRotating) {
                previousPosition = e.gesture.position + engine::Vector2(0, dragOffset);
                BeginGesture();
                isDragging = true;
            } else {
                isDragging = false;
            }
            break;
        case Phase::Updated:
            previousPosition += e.gesture.deltaMove;
            if (!isDragging) break;
            if (!currentCollider) {
                engine::Camera* camera = selectedCamera.get();
                engine::RaycastHit hit;
                if (camera &&
                    engine::Physics::Raycast(
                        camera->ScreenPointToRay({previousPosition.x, previousPosition.y, 0}), hit,
                        kRayLength, currentLayerMask)) {
                    currentLayer = hit.collider->gameObject()->layer();
                    currentCollider = hit.collider;
                    CheckRange(previousPosition);
                }
            } else {
                CheckRange(previousPosition);
            }
            fingerPosition = previousPosition;
            break;
        case Phase::Ended:
            if (!isDragging) break;
            isDragging = false;
            fingerPosition = previousPosition;
            EndGesture();
            break;
        default:
            break;
    }
    return isDragging;
}

}  // namespace tiko
