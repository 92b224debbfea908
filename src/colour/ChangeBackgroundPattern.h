#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Color.h"

namespace engine {
class Shader;
}

namespace tiko {

class AnimateBox;

// The pattern inside the box and the light of the dish under it: a random one when the editor
// starts, and the next one scrolled in over 0.7 s when the pattern button is pressed, while the
// dish fades to the new pattern's colour. Sits on "UI".
class ChangeBackgroundPattern : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr int numBoxTextures = 21;
    static const std::array<engine::Color32, numBoxTextures> colorForTexture;
    static const std::array<engine::Color32, numBoxTextures> outsideColorForTexture;

    std::vector<int> randomBoxTextures;
    std::shared_ptr<engine::Texture2D> oldPattern, newPattern;
    std::shared_ptr<engine::Material> boxMaterial, dishMaterial;
    int currentBoxPattern = 0;
    int animateToBoxPattern = 0;
    float prevR = 0.0f, prevG = 0.0f, prevB = 0.0f;
    engine::Ref<engine::GameObject> button;
    engine::Shader* regularShader = nullptr;
    engine::Shader* transitionShader = nullptr;
    engine::Ref<AnimateBox> animateBox;

    void Start() override;
    void Update() override;

    void SwitchToNextBoxTexture();
    void SwitchToRandomBoxTexture();
    bool isAnimating() const { return currentBoxPattern != animateToBoxPattern; }

    // "Textures/BoxPatterns/Pattern_<i>", or null (logged) when it cannot be read.
    static std::shared_ptr<engine::Texture2D> LoadPattern(int pattern);

  private:
    void FillRandomList();
    void SwitchTo(int pattern, bool animated);
    void SetButtonEnabled(bool on);
    // Gives the pattern that was scrolled away back, unless it is the one now shown.
    void UnloadOldPattern();

    float scroll_ = -0.3f;
};

}  // namespace tiko
