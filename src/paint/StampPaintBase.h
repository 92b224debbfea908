#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "src/paint/DecalProjection.h"
#include "src/shared/EditorLink.h"
#include "src/shared/GameState.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFLongPressEvent.h"
#include "src/shared/TFPinchEvent.h"
#include "src/shared/TFTwistEvent.h"

namespace engine {
class AudioClip;
}

namespace tiko {

class CharacterAnimation;

// What stamps and face parts share: a decal held above the finger while it is dragged, the body
// part found under it, the mesh that hugs it there or lies flat in the air, the sizes a decal may
// take in each zoom state, and the hop and fall of a decal let go in the air.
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

    engine::Transform* myTrans = nullptr;
    engine::Ref<EditorLink> userInteraction;  // none on the start menu
    bool isAnimating = false;                 // while the drop-away animation runs
    // The grid, its projection onto the body part, and the mesh shown from it.
    DecalProjection decal;
    std::shared_ptr<engine::Mesh> mesh;
    engine::RaycastHit lastHit;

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
    virtual bool Drag(const TFDragEvent& e);
    virtual void LongPress(const TFLongPressEvent&) {}
    virtual void Pinch(const TFPinchEvent&) {}
    virtual void Twist(const TFTwistEvent&) {}
    // The drop-away animation's end.
    virtual void AnimationFinished();
    void PlayAwayClipDelayed();

    // The zoom state's start size and its bounds, 0 outside a zoomed state.
    float StartSize() const;
    float MinSize() const;
    float MaxSize() const;

  protected:
    static constexpr float kRayLength = 10.0f;
    void DragMessage(const TFDragEvent& e) { Drag(e); }

    void FindUserInteraction();
    void PlaySound(EditorLink::Sound sound);
    // The body part under the finger, on the layer the drag found it on.
    bool PartUnderFinger(engine::RaycastHit& hit) const;
    // Makes the object's own mesh once.
    void MakeMesh();
    // Sits the decal on the hit point, facing out of the body part, hung on the part so that
    // it follows it as the character moves; gives the surface's normal there.
    engine::Vector3 HangOn(const engine::RaycastHit& hit, int layer);
    // Shows `decal`'s grid as the mesh.
    void ShowFitted();
    void ShowFlat(const DecalProjection::FlatMesh& flat);
    // Off the body part: loose in the world, upright, where `ray` (when given) meets the
    // character's plane.
    void LayInTheAir(const engine::Ray* ray);
    // Let go in the air: the decal hops, falls away with a sound a moment later, and
    // AnimationFinished ends it.
    void DropAway();
};

}  // namespace tiko
