#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/graphics/Shader.h"
#include "engine/math/Bounds.h"
#include "src/paint/PlacedFacePart.h"
#include "src/paint/StampPaintBase.h"
#include "src/shared/TFTapEvent.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace tiko {

// A face part (eye, eyebrow, mouth, nose): its own object, a mesh fitted to the head and drawn
// from its cell of the face-part sheet. It can be moved again at any time; let go away from the
// head or outside the face band it drops away and is removed. Its picture follows the sprite's
// frames, so eyes blink and mouths talk.
class FaceStampPaint : public StampPaintBase {
    ENGINE_MESSAGES()
  public:
    static constexpr float kNotDragged = -100.0f;

    std::vector<engine::Vector2> actualUV;
    int quadsWide = 0, quadsHigh = 0;
    int maxMaxQuads = 380, minMaxQuads = 200;
    float width = 0, height = 0;
    float meshOffset = 0.0005f;
    float spriteOffsetX = 0, spriteOffsetY = 0;
    bool hasLooseDecal = true;
    bool draggingOldFaceStamp = false;
    engine::Ref<engine::Sprite> spriteComp;
    engine::Shader *shader1 = nullptr, *shader2 = nullptr;
    engine::Bounds trimmedBounds;
    bool isWithinRange = true;
    float faceStampColliderHeight = 0;
    std::map<GameState, float> maxYValueForState{{GameState::ZoomedInHead, 0.46f}};
    std::map<GameState, float> minYValueForState{{GameState::ZoomedInHead, 0.31f}};

    void Awake() override;
    void Start() override {}
    void LateUpdate() override;

    void Setup();
    void DragStarted(engine::Vector2 position);
    void LongPress(const TFLongPressEvent& e) override;
    bool Drag(const TFDragEvent& e) override;
    void Pinch(const TFPinchEvent& e) override;
    void Twist(const TFTwistEvent& e) override;
    void DragEnded() override;
    void GestureEnded();
    void CheckIfDecalIsLoose();
    void RemoveFaceStamp();
    void AnimationFinished() override;
    bool WithinRange(float x, float y);
    void CreateMesh();
    void CalculateUVCoordinates();
    void UpdateUVCoordinates();
    // A tap on a part lying on the head mirrors it (parts whose tray button mirrors too).
    void Tap(const TFTapEvent& e);

    // For undo: where the part hangs (PlaceOnly), with the mesh it was fitted with (Placed), and
    // putting it back there as it was, on the head's collider.
    PlacedFacePart PlaceOnly() const;
    PlacedFacePart Placed() const;
    void PutBack(const PlacedFacePart& placed, engine::Collider* head);

    // The grid size for a cell of `cellArea` texels whose largest bounds are `aspect` (height
    // over width): both counts even.
    static void QuadsFor(float cellArea, float aspect, int minQuads, int maxQuads, int& wide,
                         int& high);

  private:
    void PutOnTop();
    bool setUp_ = false;
};

}  // namespace tiko
