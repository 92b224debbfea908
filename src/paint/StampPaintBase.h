#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "src/shared/GameState.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFLongPressEvent.h"
#include "src/shared/TFPinchEvent.h"
#include "src/shared/TFTwistEvent.h"

namespace tiko {

class CharacterAnimation;

// What stamps and face parts share: a decal held above the finger while it is dragged, the body
// part found under it, and the sizes a decal may take in each zoom state.
class StampPaintBase : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    engine::Vector2 fingerPosition{0, 0};
    engine::Vector2 previousPosition{0, 0};
    float decalRotation = 0;  // degrees
    float decalScale = 0;     // world units
    engine::Ref<engine::Collider> currentCollider;
    engine::Ref<engine::Collider> previousCollider;
    engine::Ref<engine::Camera> selectedCamera;
    int32_t currentLayerMask = 0;
    int32_t currentLayer = 0;
    bool isDragging = false, isScaling = false, isRotating = false;
    float dragOffset = 120;
    engine::Ref<CharacterAnimation> charAnim;
    bool flipX = false;
    std::map<GameState, int32_t> layerMaskForState;
    std::map<GameState, std::string> bodyPartForState;
    std::map<GameState, float> originalScaleForState{
        {GameState::ZoomedInHead, 0.06f},     {GameState::ZoomedInBody, 0.06f},
        {GameState::ZoomedInLeftArm, 0.015f}, {GameState::ZoomedInRightArm, 0.015f},
        {GameState::ZoomedInLegs, 0.015f},
    };
    std::map<GameState, float> maxScaleForState{
        {GameState::ZoomedInHead, 1.2f},    {GameState::ZoomedInBody, 1.1f},
        {GameState::ZoomedInLeftArm, 1.3f}, {GameState::ZoomedInRightArm, 1.3f},
        {GameState::ZoomedInLegs, 1.3f},
    };
    std::map<GameState, float> minScaleForState{
        {GameState::ZoomedInHead, 0.45f},   {GameState::ZoomedInBody, 0.4f},
        {GameState::ZoomedInLeftArm, 0.7f}, {GameState::ZoomedInRightArm, 0.7f},
        {GameState::ZoomedInLegs, 0.7f},
    };

    StampPaintBase();
    void Start() override;

    virtual void EndGesture() {}
    virtual void DragEnded() {}
    virtual void CheckRange(engine::Vector2) {}

    void Setup();
    void ShouldFlipX(bool flip) { flipX = flip; }
    void DragStarted(engine::Vector2 position);
    void BeginGesture();
    // Moves the decal with the finger; true while a drag runs after this step.
    bool Drag(const TFDragEvent& e);
    void LongPress(const TFLongPressEvent&) {}
    void Pinch(const TFPinchEvent&) {}
    void Twist(const TFTwistEvent&) {}

    // The zoom state's start size and its bounds, 0 outside a zoomed state.
    float StartSize() const;
    float MinSize() const;
    float MaxSize() const;

  protected:
    static constexpr float kRayLength = 10.0f;
    void DragMessage(const TFDragEvent& e) { Drag(e); }
};

}  // namespace tiko
