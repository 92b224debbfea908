#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "src/shared/GameState.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFTapEvent.h"

namespace tiko {

class CharacterAnimation;

// The brush, one on each body part's gesture collider. It paints no spots: every step fills
// whole rows of the paint texture, so a stroke colours a band all the way round the part
// between the last and the current finger height, and a stroke near either end of the part
// runs the band on to that end.
class LinePaint : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr float kNoFinger = -1000.0f;
    static constexpr float kRayLength = 10.0f;

    engine::Color32 color{255, 255, 255, 255};
    // x: the previous hit's second-channel u; y: its row in texels; y = -1: no previous point.
    engine::Vector2 oldP{0, -1};
    bool isDragging = false;
    engine::Vector2 fingerPosition{kNoFinger, kNoFinger};
    int32_t currentLayerMask = 0;
    engine::Ref<CharacterAnimation> charAnim;
    std::shared_ptr<engine::Texture2D> currentTexture;
    engine::Vector2 textureSize{0, 0};

    std::map<GameState, int32_t> layerMaskForState;
    std::map<GameState, std::string> bodyPartForState;
    // Fractions of the paint texture's height above and below which a band runs on to the end.
    std::map<GameState, float> maxUVForState{
        {GameState::ZoomedInHead, 0.9f},     {GameState::ZoomedInBody, 0.85f},
        {GameState::ZoomedInLeftArm, 0.83f}, {GameState::ZoomedInRightArm, 0.83f},
        {GameState::ZoomedInLegs, 0.86f},
    };
    std::map<GameState, float> minUVForState{
        {GameState::ZoomedInHead, 0.06f},    {GameState::ZoomedInBody, 0.05f},
        {GameState::ZoomedInLeftArm, 0.07f}, {GameState::ZoomedInRightArm, 0.07f},
        {GameState::ZoomedInLegs, 0.045f},
    };

    LinePaint();
    void Start() override;
    void Update() override;

    // From the gesture router while it counts the drag as painting.
    void Drag(const TFDragEvent& e);
    void DragEnded();
    // From the editor controller: a tap on the zoomed part with the paint menu open.
    void Tap(const TFTapEvent& e);

    // The rows one step fills, for a previous row `from` and a current row `to` (texels, from
    // the bottom) on a texture `height` rows high: the first row and how many.
    struct Band {
        int first = 0;
        int count = 0;
    };
    static Band BandRows(float from, float to, int height, float maxFraction, float minFraction);

  private:
    void Draw();
    bool IsZooming() const;
};

}  // namespace tiko
