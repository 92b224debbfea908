#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/animation/Animations3DClass.h"
#include "src/animation/SoundList.h"
#include "src/shared/Game.h"
#include "src/shared/GameState.h"

namespace tiko {

class AnimControl;

// The editor character's life: idles when left alone, a pose while a body part is zoomed in, a
// reaction after editing, faces when a face part lands, spins, a held pose while painting, and
// the arrival and farewell with the box. Every animation is a pose set played through the face
// animator on the same object. Sits on "Character".
class CharacterAnimation : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    engine::Ref<engine::Animation> anim;  // of "friends_rig"
    engine::Ref<Game> game;
    engine::Ref<AnimControl> animControl;

    float timeSinceLastIdle = 0.0f;
    int timeUntilNextIdle = 5;
    bool playingIdleAnim = false;
    bool playingReaction = false;
    bool resetRotation = false;
    bool isZooming = false;
    bool isRotating = false;
    bool isTutorial = true;
    bool isFrozen = false;
    int rotationAnimIndex = 1;
    std::string rotationExpr;

    std::vector<std::string> faceReactionAnimations{"Happy_1", "Surprised_1", "Pleased_1"};
    std::vector<std::string> rotationAnimations{"Rotate1Loop", "Rotate2Loop", "Rotate3Loop"};
    SoundList happyClips, surprisedClips, pleasedClips;

    // ---- Tables built at start from the pose-set catalogue ----
    std::map<GameState, PoseSetList> stillAnimations;
    std::map<GameState, PoseSet> poseStartAnimations, poseStopAnimations;
    std::map<GameState, PoseSetList> poseIdleAnimations;
    PoseSetList idleAnimations, idleAnimationsNoEyes, idleAnimationsNoMouth,
        idleAnimationsNoEyesOrMouth, idleAnimationsTutorial, idleAnimationsPaintMenu;
    std::map<std::string, PoseSetList, std::less<>> reactionAnimations, reactionAnimationsNoMouth,
        reactionAnimationsNoEyes, reactionAnimationsNoEyesOrMouth;
    PoseSetList rotationReactionAnimations;
    PoseSetList boxCharInAnimations, boxCharOutAnimations;
    PoseSetList randomBoxCharInAnimations, randomBoxCharOutAnimations;
    // The list or table chosen last.
    const PoseSetList* idles = nullptr;
    const std::map<std::string, PoseSetList, std::less<>>* reactions = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayReaction(const std::string& bodyPart);
    void PlayCharacterPose();
    void StopCharacterPose(GameState prevGameState);
    void ResetRotation();
    void PlayFaceReaction(const std::string& tag);
    void PlayStartRotation();
    void PlayRotationReaction();
    void FreezeAnimationInPose(const std::string& part);
    void ResumeAnimation();
    void PlayIntroAnimation();
    void PlayOutroAnimation();
    void HideCharacter();
    void ShowCharacter();
    void ResetIdleTimer();
    void ZoomStarted() { isZooming = true; }
    void ZoomEnded() { isZooming = false; }
    bool Zooming() const { return isZooming; }

    // The name of a zoom state as the log writes it ("ZoomedInHead").
    static const char* StateName(GameState state);

  private:
    void FindLinks();
    void BuildTables();
    void SetBodyVisible(bool visible);
    const PoseSetList& PickIdleList();
    PoseSet DrawFromBag(PoseSetList& bag, const PoseSetList& source);
    static PoseSet RandomEntry(const PoseSetList& list);
    void RestartIdleCount();
};

}  // namespace tiko
