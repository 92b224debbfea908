#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/graphics/Material.h"
#include "engine/math/Color.h"
#include "src/animation/BoxAnimationState.h"

namespace engine {
class Shader;
}

namespace tiko {

class CharacterAnimation;

// The box the character stands in: opens as the character steps out, closes as it leaves, and
// brings a fresh character after a clear. Its outside is drawn only while it animates. Sits on
// "root_box", whose Animation holds a "Box_" clip for every arrival and farewell of the character.
//
// It reaches the editor controller on "UI" and the gesture router on the main camera by message:
// "HideAllButtons" (bool hide), "LoadDelayedAtlases", "Clear" and "SwitchToRandomBoxTexture" to
// "UI"; "EnableInput" and "DisableInput" to the main camera.
class AnimateBox : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    AnimateBox();

    static inline std::string currAnim = "Box_Intro_WaveFinger";
    // On later visits the box shows the buttons this long before its arrival clip ends.
    static constexpr float kButtonsBeforeArrivalEnds = 2.5f;

    engine::Ref<CharacterAnimation> charAnim;
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> userInteraction;  // "UI"
    engine::Ref<engine::GameObject> inputManager;     // the main camera's object
    std::shared_ptr<engine::Material> boxOutsideColour, boxOutsideWhite, doorLogo;
    engine::Shader* boxOutsideColourShader = nullptr;
    engine::Shader* boxOutsideWhiteShader = nullptr;
    engine::Shader* doorLogoShader = nullptr;
    engine::Color outsideBoxColor = engine::Color::white();
    bool buttonsAreHidden = true;
    bool shouldSlideIn = false;
    int launchCount = 0;
    BoxAnimationState animState = BoxAnimationState::OffScreen;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SlideIn();
    void SlideOut(bool shouldSlideInAgain);
    float AnimationLength() const;
    void SetBoxOutsideColor(const engine::Color& newColor);
    void ShowOutsideOfBoxImmediately(bool show);
    engine::Routine ShowOutsideOfBox(bool show, float delay);
    void EnableInput();
    void DisableInput();

    // The shader that stands in for the outside's while it is hidden: it draws nothing.
    static engine::Shader* HiddenShader();

  private:
    // The arrival seen whole: while the closed box slides in, the camera stands back far
    // enough to see all of it, and comes home to where it stood while the door opens. A view
    // that already holds the box stays where it is. The departure is the same backwards: the
    // camera stands back as the door shuts, and is home again once the box has gone.
    bool PlanFraming();
    void FrameArrival();
    void FollowArrivalFraming();
    void FollowDepartureFraming();
    void EndDepartureFraming();
    bool framingArrival_ = false;
    bool framingDeparture_ = false;
    engine::Vector3 cameraHome_{0, 0, 0}, cameraBack_{0, 0, 0};

    engine::Animation* BoxAnimation() const;
    bool BoxClipPlaying() const;
    void PlayFromStart(const std::string& clip);
    void SendToUI(const char* message, const engine::MessageArg& arg = {}, bool required = true);
};

}  // namespace tiko
