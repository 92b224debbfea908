/*
 * Counts down a random pause while no animation is playing, then plays a random pose set from a
 * static bag and takes that set out of it.
 */
#include "src/menu/AnimateCharacterStartMenu.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/menu/LoadCharacter_StartMenu.h"

namespace tiko {

void AnimateCharacterStartMenu::Start() {
    animControl = GetComponent<AnimControl>();
    if (!animControl) animControl = GetComponentInChildren<AnimControl>();
    timeToNextIdle = engine::Random::Range(0.2f, 1.2f);
}

void AnimateCharacterStartMenu::Update() {
    if (!animControl) return;
    if (animControl->anim && animControl->anim->isPlaying()) return;
    timeToNextIdle -= engine::Time::deltaTime;
    if (timeToNextIdle >= 0.0f) return;

    // A reference, so the refill and the erase below change the bag for all the characters. If the
    // original list is empty too, the expired timer makes this try again next frame.
    PoseSetList& bag = LoadCharacter_StartMenu::idleAnimations;
    if (bag.empty()) bag = LoadCharacter_StartMenu::orgIdleAnimations;
    if (bag.empty()) return;
    // The upper bound leaves the bag's last set out unless it is the only one left.
    const int index = engine::Random::Range(0, static_cast<int>(bag.size()) - 1);
    animControl->Play3D(bag[static_cast<size_t>(index)], false);
    bag.erase(bag.begin() + index);
    timeToNextIdle = engine::Random::Range(0.5f, 2.0f);
}

}  // namespace tiko
