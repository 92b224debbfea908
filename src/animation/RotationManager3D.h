#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/animation/SoundList.h"
#include "src/shared/TFDragEvent.h"

namespace tiko {

class AnimControl;
class CharacterAnimation;

// Turns a horizontal drag that nothing else took into a decaying spin of the character about its
// vertical axis, whirs while it spins, starts the spin animation on a fast flick and the reaction
// when it comes to rest, and keeps a zoomed-in arm in view. Sits on the gesture router's object.
class RotationManager3D : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    RotationManager3D();

    static inline engine::Ref<RotationManager3D> instance;

    SoundList rotateClips;
    float oldXPos = 0.0f;
    float deltaX = 0.0f;
    float slowForce = 0.05f;
    float rotateSpeed = 0.0f;
    float rotationMultiplier = 0.7f;
    float maxRotationSpeed = 0.0f;
    engine::Ref<engine::GameObject> character;
    engine::Ref<AnimControl> animControl;
    engine::Ref<CharacterAnimation> charAnim;
    engine::Ref<engine::AudioSource> audioSource;  // of "PitchEffectAudioSource"
    float soundTime = 0.0f;

    void Start() override;
    void Update() override;

    void Drag(const TFDragEvent& touchEvent);
    bool CheckArmRotationLimits();
};

}  // namespace tiko
