#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/math/Bounds.h"
#include "engine/physics/RaycastHit.h"
#include "src/paint/DecalProjection.h"
#include "src/paint/StampPaintBase.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace tiko {

class UserInteraction;

// A face part (eye, eyebrow, mouth, nose): its own object, a mesh fitted to the head and drawn
// from its cell of the face-part sheet. It can be moved again at any time; let go away from the
// head or outside the face band it drops away and is removed. Its picture follows the sprite's
// frames, so eyes blink and mouths talk.
class FaceStampPaint : public StampPaintBase {
    ENGINE_MESSAGES()
  public:
    static constexpr float kNotDragged = -100.0f;

    engine::Transform* myTrans = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    DecalProjection decal;
    std::vector<engine::Vector2> actualUV;
    int quadsWide = 0, quadsHigh = 0;
    int maxMaxQuads = 380, minMaxQuads = 200;
    engine::RaycastHit lastHit;
    float width = 0, height = 0;
    float meshOffset = 0.0005f;
    float spriteOffsetX = 0, spriteOffsetY = 0;
    bool hasLooseDecal = true;
    bool draggingOldFaceStamp = false;
    engine::Ref<engine::Sprite> spriteComp;
    engine::Ref<UserInteraction> userInteraction;
    engine::Shader *shader1 = nullptr, *shader2 = nullptr;
    engine::Bounds trimmedBounds;
    bool isAnimating = false;
    bool isWithinRange = true;
    float faceStampColliderHeight = 0;
    std::map<GameState, float> maxYValueForState{{GameState::ZoomedInHead, 0.46f}};
    std::map<GameState, float> minYValueForState{{GameState::ZoomedInHead, 0.31f}};

    void Awake() override;
    void Start() override {}
    void LateUpdate() override;

    void Setup();
    void DragStarted(engine::Vector2 position);
    void LongPress(const TFLongPressEvent& e);
    void Drag(const TFDragEvent& e);
    void Pinch(const TFPinchEvent& e);
    void Twist(const TFTwistEvent& e);
    void DragEnded() override;
    void GestureEnded();
    void CheckIfDecalIsLoose();
    void RemoveFaceStamp();
    void AnimationFinished();
    void PlayAwayClipDelayed();
    bool WithinRange(float x, float y);
    void CreateMesh();
    void CalculateUVCoordinates();
    void UpdateUVCoordinates();

    // The grid size for a cell of `cellArea` texels whose largest bounds are `aspect` (height
    // over width): both counts even.
    static void QuadsFor(float cellArea, float aspect, int minQuads, int maxQuads, int& wide,
                         int& high);

  private:
    void PutOnTop();
    void DropAway();
    void PlayClip(std::shared_ptr<engine::AudioClip> UserInteraction::*clip);
    bool setUp_ = false;
};

}  // namespace tiko
