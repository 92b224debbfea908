/*
 * Runs a character's pose sets. Play3D starts the body clip, notes the real time and clears the
 * step flags; Update then compares the elapsed time with the set's times and fires each face step
 * and the sound once. Face steps go through AnimateEyes and AnimateMouth, which can also be called
 * directly and which remember the last expression so that Reset2DAnim can play its reverse.
 * Components are looked up in Awake and again in Start if still missing, while face sprites are
 * collected anew for each expression.
 */
#include "src/animation/AnimControl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"

namespace tiko {

// Makes Reset2DAnim reachable as a message by name; the string is what senders must use.
ENGINE_MESSAGE_TABLE(AnimControl, engine::Behaviour, {"Reset2DAnim", &AnimControl::Reset2DAnim})

namespace {

// Caps the steps of a track: Update stops at the shortest of names, times and flags, so an
// eleventh expression would not play.
constexpr size_t kStepFlags = 10;

// Depth-first search that returns the first match or null. A child's whole subtree is searched
// before its next sibling, and the starting transform itself is not tested.
engine::Transform* FindDescendant(engine::Transform* t, std::string_view name) {
    for (engine::Transform* child : t->children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void AnimControl::Awake() {
    FindAnimator();
    if (engine::Camera* cam = engine::Camera::main())
        myAudio = cam->GetComponent<engine::AudioSource>();
}

// In a scene whose name contains "EditCharacter" the animation sits on the "friends_rig"
// descendant, elsewhere on this object. If the rig is not there, anim stays as it was and Start
// tries once more.
void AnimControl::FindAnimator() {
    if (engine::SceneManager::GetActiveScene().name.find("EditCharacter") != std::string::npos) {
        if (engine::Transform* rig = FindDescendant(transform(), "friends_rig"))
            anim = rig->gameObject()->GetComponent<engine::Animation>();
    } else {
        anim = GetComponent<engine::Animation>();
    }
}

void AnimControl::Start() {
    if (!anim) FindAnimator();
    if (!myAudio)
        if (engine::Camera* cam = engine::Camera::main())
            myAudio = cam->GetComponent<engine::AudioSource>();
    FindEyeSprites();
    FindMouthSprites();
}

// Refills the list from scratch with the child sprites carrying the tag, so calling it repeatedly
// adds no duplicates.
void AnimControl::Collect(const char* tag, std::vector<engine::Ref<engine::AnimatedSprite>>& out) {
    out.clear();
    for (engine::AnimatedSprite* sprite :
         gameObject()->GetComponentsInChildren<engine::AnimatedSprite>()) {
        if (!sprite->gameObject()->CompareTag(tag)) continue;
        // The face decides what plays next; a finished expression must not start anything.
        sprite->AnimationCompleted = nullptr;
        out.emplace_back(sprite);
    }
}

void AnimControl::FindEyeSprites() {
    Collect("Eye", eyes);
    Collect("Eyebrow", eyebrows);
}

void AnimControl::FindMouthSprites() {
    Collect("Mouth", mouths);
}

void AnimControl::Play3D(const PoseSet& theAnim, bool queued) {
    if (!theAnim) return;
    // Checked before anything is reset, so a missing clip leaves the current set exactly as it was.
    if (!anim || !anim->HasClip(theAnim->anim3D)) {
        engine::Log::Error("Error! " + theAnim->anim3D + " doesn't exist");
        return;
    }
    // Fresh flags let the new set fire its steps even if the previous one used up the same
    // indexes.
    hasPlayedEyes.assign(kStepFlags, false);
    hasPlayedMouth.assign(kStepFlags, false);
    hasPlayedSound = false;

    currAnim3D = theAnim;
    // Face and sound times count from this call, also when the body clip is queued behind another.
    currAnimStartTime = engine::Time::realtimeSinceStartup;
    if (queued)
        anim->PlayQueued(theAnim->anim3D);
    else
        anim->CrossFade(theAnim->anim3D, theAnim->fadeTime);

    anim2DEyes = BuildExpressionTrack(theAnim->faceExprEyes);
    anim2DMouth = BuildExpressionTrack(theAnim->faceExprMouth);
}

void AnimControl::Update() {
    if (!currAnim3D) return;
    const Animations3DClass& set = *currAnim3D;
    double elapsed = engine::Time::realtimeSinceStartup - currAnimStartTime;

    // After a long frame several steps can be due at once, and they fire in index order. With
    // times 0.5 and 1.2 and 1.3 elapsed, both play and the second is the one left showing.
    for (size_t i = 0;
         i < anim2DEyes.size() && i < set.exprTimeEyes.size() && i < hasPlayedEyes.size(); ++i) {
        if (elapsed > set.exprTimeEyes[i] && !hasPlayedEyes[i]) {
            hasPlayedEyes[i] = true;
            AnimateEyes(anim2DEyes[i]);
        }
    }
    for (size_t i = 0;
         i < anim2DMouth.size() && i < set.exprTimeMouth.size() && i < hasPlayedMouth.size(); ++i) {
        if (elapsed > set.exprTimeMouth[i] && !hasPlayedMouth[i]) {
            hasPlayedMouth[i] = true;
            AnimateMouth(anim2DMouth[i]);
        }
    }

    // The returns from here on leave hasPlayedSound unset, so a sound held back is late rather
    // than lost: it plays in the first Update where nothing holds it any more.
    if (!set.sound) return;
    // A clip held still (for a photo) keeps its sound back, and a voice needs a mouth.
    if (anim)
        if (engine::AnimationState* state = anim->GetState(set.anim3D);
            state && state->speed == 0.0f)
            return;
    if (set.isVoiceSound && !engine::GameObject::FindWithTag("Mouth")) return;
    if (elapsed > set.soundDelay && !hasPlayedSound) {
        hasPlayedSound = true;
        PlayRandomOneShot(myAudio.get(), *set.sound);
    }
}

// Each sprite has its own clip names, built from its object's name: "EyeL" with expression "Blink"
// plays "EyeL_Blink". Sprites that are gone or lack that clip are skipped, so an expression need
// not exist for every part.
void AnimControl::PlayOn(const std::vector<engine::Ref<engine::AnimatedSprite>>& sprites,
                         const std::string& anim2d) {
    for (const auto& ref : sprites) {
        engine::AnimatedSprite* sprite = ref.get();
        if (!sprite) continue;
        std::string clip = sprite->gameObject()->name() + "_" + anim2d;
        if (sprite->HasClip(clip)) sprite->Play(clip);
    }
}

// Collects the sprites again first, so parts added or removed since the last expression are taken
// into account.
void AnimControl::AnimateEyes(const std::string& anim2d) {
    FindEyeSprites();
    playingEyeAnim = true;
    lastEyeAnim = anim2d;
    PlayOn(eyes, anim2d);
    // Eyebrows have no lids to close.
    if (anim2d.find("Blink") == std::string::npos) PlayOn(eyebrows, anim2d);
}

void AnimControl::AnimateMouth(const std::string& anim2d) {
    FindMouthSprites();
    playingMouthAnim = true;
    lastMouthAnim = anim2d;
    PlayOn(mouths, anim2d);
}

// The name is taken by value because the coroutine outlives the call; a reference could dangle by
// the time the wait ends.
engine::Routine AnimControl::AnimateEyesWithDelay(std::string exp, float delay) {
    co_await engine::WaitForSeconds(delay);
    AnimateEyes(exp);
}

engine::Routine AnimControl::AnimateMouthWithDelay(std::string exp, float delay) {
    co_await engine::WaitForSeconds(delay);
    AnimateMouth(exp);
}

// Plays the reverse of the last eye and mouth expressions. A name already containing "Reverse" is
// left alone, so an expression that was itself a reversal is not turned round again.
void AnimControl::Reset2DAnim() {
    if (!lastEyeAnim.empty() && lastEyeAnim.find("Reverse") == std::string::npos)
        AnimateEyes(ReverseExpressionName(lastEyeAnim));
    if (!lastMouthAnim.empty() && lastMouthAnim.find("Reverse") == std::string::npos)
        AnimateMouth(ReverseExpressionName(lastMouthAnim));
}

std::string AnimControl::GetCurrent3DAnimation() const {
    return currAnim3D ? currAnim3D->anim3D : "none";
}

}  // namespace tiko
