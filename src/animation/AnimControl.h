#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/sprites/AnimatedSprite.h"
#include "src/animation/Animations3DClass.h"

namespace tiko {

// Plays a pose set on a character: the body clip on the rig and, while it runs, the face parts'
// sprite expressions at the set's times and its sound once. Also plays single expressions.
// Face timing uses real time, so a slowed game clock does not delay the faces.
class AnimControl : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::AudioSource> myAudio;  // the main camera's
    std::vector<engine::Ref<engine::AnimatedSprite>> eyes, eyebrows, mouths;

    PoseSet currAnim3D;
    double currAnimStartTime = 0.0;
    std::vector<bool> hasPlayedEyes, hasPlayedMouth;
    bool hasPlayedSound = false;
    std::vector<std::string> anim2DEyes, anim2DMouth;
    bool playingEyeAnim = false;
    bool playingMouthAnim = false;
    std::string lastEyeAnim, lastMouthAnim;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Play3D(const PoseSet& theAnim, bool queued);
    void AnimateEyes(const std::string& anim2d);
    void AnimateMouth(const std::string& anim2d);
    engine::Routine AnimateEyesWithDelay(std::string exp, float delay);
    engine::Routine AnimateMouthWithDelay(std::string exp, float delay);
    void Reset2DAnim();
    bool isPlaying2D() const { return playingEyeAnim || playingMouthAnim; }
    std::string GetCurrent3DAnimation() const;
    void FindEyeSprites();
    void FindMouthSprites();

  private:
    void FindAnimator();
    void Collect(const char* tag, std::vector<engine::Ref<engine::AnimatedSprite>>& out);
    static void PlayOn(const std::vector<engine::Ref<engine::AnimatedSprite>>& sprites,
                       const std::string& anim2d);
};

}  // namespace tiko
