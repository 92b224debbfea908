#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gui/TweenPosition.h"
#include "engine/math/Color.h"
#include "src/shared/EditorLink.h"

namespace engine {
class Texture2D;
}

namespace tiko {

class AnimControl;
class CharacterAnimation;
class PhotoButton;

// The photo's frame on "Photo": makes the flash and the dimming with the fade plane, shows the
// picture on the photo plane, slides in and out, and gives the character its motion back when
// the player taps it away. While `disablePress` is set, and while it slides, taps are ignored.
class PhotoFrame : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    PhotoFrame();

    // True once the frame has been dismissed.
    static inline bool isDone = false;

    engine::Ref<engine::GameObject> photoPlane;
    // Full-screen; its material's colour makes the flash and the dimming. Switched on for the
    // photo only, and it takes every tap meanwhile.
    engine::Ref<engine::GameObject> fadePlane;
    engine::Ref<engine::TweenPosition> moveIn;
    engine::Ref<engine::TweenPosition> moveOut;
    float targetFadeAlpha = 0.6f;
    float fadeSpeed = 0.6f;
    bool disablePress = false;
    float timer = 0.0f;
    float timerDuration = 5.0f;
    // Found by name ("Character", "UI") unless the scene sets them.
    engine::Ref<AnimControl> animControl;
    engine::Ref<EditorLink> userInteraction;

    void OnEnable() override;
    void OnDisable() override;

    // The flash: freezes the character, goes white, has `button` take the picture, dims, and
    // then lets `button` slide the frame in.
    void Flash(PhotoButton* button);
    void ReturnToGame();
    // Shows a picture on the photo plane in place of the previous one.
    void ShowPicture(std::shared_ptr<engine::Texture2D> picture);

    engine::Color FadeColor() const;
    void SetFadeColor(const engine::Color& c);

  private:
    engine::Routine FlashRoutine(engine::Ref<PhotoButton> button);
    engine::Routine BlendFadeTo(engine::Color target, float duration);
    void FadeOutComplete();
    void PauseCharacter();
    void ResumeCharacter();
    void SetCurrentClipSpeed(float speed);
    AnimControl* GetAnimControl();
    EditorLink* GetUserInteraction();
};

}  // namespace tiko
