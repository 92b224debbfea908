#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/math/Color.h"
#include "src/paint/StampMemory.h"
#include "src/paint/StampPaintBase.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace tiko {

// A picture stamp (on "Stamp1" and "Stamp2"): taken from the tray, dragged over the zoomed body
// part as a mesh hugging its surface, pinched larger, twisted, and pressed into the part's stamp
// surface when let go there, or dropped away when let go in the air. The stamp pressed last can
// be touched again: that undoes the pressing and it follows the finger anew.
class StampPaint : public StampPaintBase {
    ENGINE_MESSAGES()
  public:
    engine::Color color{1, 1, 1, 1};
    std::shared_ptr<engine::Material> decalMaterial;
    std::string currentStampName;
    engine::Shader *stampShader = nullptr, *stampShaderZTestAlways = nullptr,
                   *draggingStampShader = nullptr;
    std::string previousBodyPart;
    std::map<GameState, float> maxYValueForState{
        {GameState::ZoomedInHead, 0.95f},    {GameState::ZoomedInBody, 0.99f},
        {GameState::ZoomedInLeftArm, 0.85f}, {GameState::ZoomedInRightArm, 0.85f},
        {GameState::ZoomedInLegs, 0.94f},
    };
    std::map<GameState, float> minYValueForState{
        {GameState::ZoomedInHead, -0.08f},   {GameState::ZoomedInBody, -0.015f},
        {GameState::ZoomedInLeftArm, 0.12f}, {GameState::ZoomedInRightArm, 0.12f},
        {GameState::ZoomedInLegs, 0.09f},
    };

    // The grid's size: 20, 40 for the one rebuild before pressing across the seam.
    int quadsWide = 20;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void DragStarted(const std::string& stampName, engine::Vector2 position);
    bool Drag(const TFDragEvent& e) override;
    void Pinch(const TFPinchEvent& e) override;
    void Twist(const TFTwistEvent& e) override;
    void GestureEnded();
    void EndGesture() override;
    void CheckRange(engine::Vector2 point) override;
    void SetStampColor(const engine::Color& c);
    void Disable();
    void AnimationFinished() override;

    void SetupMesh();
    void CreateMesh();
    bool StampIsOnSeam() const { return decal.StampIsOnSeam(); }
    void ApplyDecal(VKDirection direction);

    // Tells the undo history which texels the pressing about to be made will draw over (both
    // halves when it crosses the seam).
    void KeepWhatThePressingCovers(bool acrossTheSeam);

    bool IsShown() const;
    void Show(bool show);

  private:
    void UpdateRotationValue();
    void RestoreSurface();
    void PickedUpAgain();
    void Remember(std::map<GameState, std::map<std::string, float>> StampMemory::*table,
                  float value);
    // The scale and turn memory and the surface copies on "UI", or null on the start menu.
    StampMemory* Memory();
    engine::Material* OwnMaterial() const;
    std::shared_ptr<engine::Texture2D> picture_;
    engine::Ref<StampMemory> memory_;
};

}  // namespace tiko
