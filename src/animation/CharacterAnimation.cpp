/*
 * Drives the character's rig by choosing pose sets and handing them to the AnimControl on the same
 * object. Start builds weighted lists from the Animation3D catalogue, and the methods below draw
 * from them. Update runs each frame: it finishes a pending turn to the front, counts quiet time
 * towards the next idle and, in EditCharacter, starts a still clip whenever the rig falls silent.
 * The other entry points are called on events, and they steer Update through shared flags:
 * isFrozen and isZooming stop its idle work, while playingReaction, playingIdleAnim and isRotating
 * hold back the idle count. Links and tables must be in place before a pose can play.
 */
#include "src/animation/CharacterAnimation.h"

#include <array>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Vector.h"
#include "src/animation/AnimControl.h"
#include "src/animation/AnimateBox.h"
#include "src/animation/Animation3D.h"

namespace tiko {

// Binds message names to methods. Awake schedules ShowCharacter by this same string, so a rename
// has to change both places. RotationManager3D calls the two spin methods directly, and they have
// no entry here.
ENGINE_MESSAGE_TABLE(CharacterAnimation, engine::Behaviour,
                     {"ShowCharacter", &CharacterAnimation::ShowCharacter},
                     {"HideCharacter", &CharacterAnimation::HideCharacter},
                     {"ResetRotation", &CharacterAnimation::ResetRotation},
                     {"ResumeAnimation", &CharacterAnimation::ResumeAnimation},
                     {"PlayCharacterPose", &CharacterAnimation::PlayCharacterPose},
                     {"StopCharacterPose", &CharacterAnimation::StopCharacterPose},
                     {"PlayReaction", &CharacterAnimation::PlayReaction},
                     {"PlayFaceReaction", &CharacterAnimation::PlayFaceReaction},
                     {"FreezeAnimationInPose", &CharacterAnimation::FreezeAnimationInPose},
                     {"PlayIntroAnimation", &CharacterAnimation::PlayIntroAnimation},
                     {"PlayOutroAnimation", &CharacterAnimation::PlayOutroAnimation},
                     {"ResetIdleTimer", &CharacterAnimation::ResetIdleTimer})

namespace {

// Names of the objects whose renderers SetBodyVisible switches. They have to match the rig's
// object names exactly, since a name that isn't found is skipped silently.
constexpr std::array<const char*, 6> kBodyParts{"ArmL", "ArmR", "Body", "Head", "LegL", "LegR"};
constexpr float kShowCharacterDelay = 0.01f;
// A half turn (about 3.14 radians) takes roughly 0.63 seconds at this speed.
constexpr float kTurnBackRadiansPerSecond = 5.0f;
// Slightly past 180, as the character has always stood.
constexpr float kFacingYaw = 180.1f;
// Compared with a draw from 0 to 99, so 86 to 99 give no reaction: 14 calls in 100.
constexpr int kNoReactionAbove = 85;
// Compared with a second draw from 0 to 99, so 0 to 15 pick the "Full" list: 16 in 100 of the
// calls that get that far.
constexpr int kFullReactionBelow = 16;
constexpr float kEyeReactionUndo = 0.85f;
// In a mouth reaction the eyes close at 0.4 and open again at 0.65, before the mouth itself is
// undone at 0.8.
constexpr float kMouthBlinkAt = 0.4f;
constexpr float kMouthBlinkBackAt = 0.65f;
constexpr float kMouthReactionUndo = 0.8f;
constexpr float kSpinStartFade = 0.1f;

// Depth-first search that returns the first match, testing a child before its own subtree. The
// starting transform itself is not tested, and it must not be null because its children are read
// at once.
engine::Transform* FindDescendant(engine::Transform* t, std::string_view name) {
    for (engine::Transform* child : t->children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

// Element i of a catalogue array, or null before the catalogue exists.
PoseSet At(const PoseSetList& list, size_t i) {
    // An index past the end gives null too, so a shorter catalogue list only thins out the tables:
    // Concat drops the nulls.
    return i < list.size() ? list[i] : nullptr;
}

// Copies act as weights, because RandomEntry draws uniformly over positions. They all point to the
// same set.
PoseSetList Repeat(const PoseSet& set, int times) {
    return PoseSetList(static_cast<size_t>(times), set);
}

// Flattens the parts in order, keeping duplicates for their weight and dropping nulls. Lists built
// here therefore hold no null, and a null from RandomEntry on one of them means that the list was
// empty.
PoseSetList Concat(std::initializer_list<PoseSetList> parts) {
    PoseSetList out;
    for (const PoseSetList& p : parts)
        for (const PoseSet& s : p)
            if (s) out.push_back(s);
    return out;
}

}  // namespace

const char* CharacterAnimation::StateName(GameState state) {
    return GameStateName(state);
}

void CharacterAnimation::Awake() {
    // Hidden for the first moment so the rig's first pose is never seen unposed.
    HideCharacter();
    // Has to come after the hide above, as it is what makes the body visible again.
    Invoke("ShowCharacter", kShowCharacterDelay);
    FindLinks();
}

// Fills only the links that are still empty, so Start can call it again to pick up what Awake
// could not find yet, and a link assigned beforehand is kept.
void CharacterAnimation::FindLinks() {
    if (!game)
        if (engine::GameObject* g = engine::GameObject::Find("GameState"))
            game = g->GetComponent<Game>();
    if (!animControl) animControl = GetComponent<AnimControl>();
    if (!anim) {
        // The rig is sought under this character first; the scene-wide search by name is only the
        // fallback.
        engine::Transform* rig = FindDescendant(transform(), "friends_rig");
        engine::GameObject* rigObject =
            rig ? rig->gameObject() : engine::GameObject::Find("friends_rig");
        if (rigObject) anim = rigObject->GetComponent<engine::Animation>();
    }
}

// The bags are working copies that DrawFromBag shrinks, while the box lists stay whole to refill
// them. The tables must be built first, or the copies would be empty.
void CharacterAnimation::Start() {
    FindLinks();
    BuildTables();
    randomBoxCharInAnimations = boxCharInAnimations;
    randomBoxCharOutAnimations = boxCharOutAnimations;
}

// Copies the catalogue's pointers into per-state and per-part lists. Catalogue lists filled after
// this call don't reach the tables until it runs again.
void CharacterAnimation::BuildTables() {
    using A = Animation3D;
    const PoseSetList& breathing = A::CharacterIdle3Breathing1;
    // With a full catalogue the EditCharacter list has seven entries, three of them breathing 0,
    // so that clip comes up 3 times in 7 and the other four once each.
    stillAnimations = {
        {GameState::EditCharacter,
         Concat({Repeat(At(breathing, 0), 3),
                 {At(breathing, 1), At(breathing, 2), At(breathing, 3), At(breathing, 5)}})},
        {GameState::ZoomedInHead, Concat({{A::PoseHeadLoop}})},
        {GameState::ZoomedInBody, Concat({{A::PoseChestLoop}})},
        {GameState::ZoomedInLeftArm, Concat({{A::PoseLeftArmLoop}})},
        {GameState::ZoomedInRightArm, Concat({{A::PoseRightArmLoop}})},
        {GameState::ZoomedInLegs, Concat({{A::PoseLegsLoop}})},
    };
    // States without an entry, such as EditCharacter, have no start pose. The legs entry must stay
    // even though PlayCharacterPose swaps in the loop, because its lookup has to succeed first.
    poseStartAnimations = {{GameState::ZoomedInHead, A::PoseHeadStart},
                           {GameState::ZoomedInBody, A::PoseChestStart},
                           {GameState::ZoomedInLeftArm, A::PoseLeftArmStart},
                           {GameState::ZoomedInRightArm, A::PoseRightArmStart},
                           {GameState::ZoomedInLegs, A::PoseLegsStart}};
    poseStopAnimations = {{GameState::ZoomedInHead, A::PoseHeadStop},
                          {GameState::ZoomedInBody, A::PoseChestStop},
                          {GameState::ZoomedInLeftArm, A::PoseLeftArmStop},
                          {GameState::ZoomedInRightArm, A::PoseRightArmStop},
                          {GameState::ZoomedInLegs, A::PoseLegsStop}};
    poseIdleAnimations = {
        {GameState::ZoomedInHead, Concat({{A::PoseHeadLoop2, A::PoseHeadLoop3, A::PoseHeadLoop4,
                                           A::PoseHeadLoop5, A::PoseHeadLoop6, A::PoseHeadLoop2,
                                           A::PoseHeadLoop3, A::PoseHeadLoop5, A::PoseHeadLoop6}})},
        {GameState::ZoomedInBody, Concat({{A::PoseChestLoop2}})},
        {GameState::ZoomedInLeftArm,
         Concat({{A::PoseLeftArmLoop2, A::PoseLeftArmLoop3, A::PoseLeftArmLoop4}})},
        {GameState::ZoomedInRightArm,
         Concat({{A::PoseRightArmLoop2, A::PoseRightArmLoop3, A::PoseRightArmLoop4}})},
        {GameState::ZoomedInLegs, Concat({{A::PoseLegsLoop2, A::PoseLegsLoop3}})},
    };

    const PoseSetList& looking = A::CharacterIdle1Looking;
    const PoseSetList& scratch = A::CharacterIdle2Scratch;
    const PoseSetList& wave = A::CharacterIdle6WaveRHand;
    const PoseSetList& looking2 = A::CharacterIdle12Looking2;
    const PoseSetList& looking3 = A::CharacterIdle13Looking3;
    // Thirteen groups of three, 39 entries with a full catalogue, so each kind of idle is equally
    // likely. Where a variant is listed twice, as wave 0 is, it gets 2 chances in 39 against 1 for
    // wave 1. Keep new groups at three entries to preserve this balance.
    idleAnimations = Concat({{At(looking, 0), At(looking, 1), At(looking, 2)},
                             {At(scratch, 0), At(scratch, 1), At(scratch, 2)},
                             Repeat(A::CharacterIdle5Giggle, 3),
                             {At(wave, 0), At(wave, 0), At(wave, 1)},
                             Repeat(A::CharacterIdle7Laugh1, 3),
                             Repeat(A::CharacterIdle9Sneeze1, 3),
                             Repeat(A::CharacterIdle10Singing1, 3),
                             Repeat(A::CharacterIdle11Dangle1, 3),
                             Repeat(A::CharacterIdle4LegScratch, 3),
                             {At(looking2, 0), At(looking2, 1), At(looking2, 2)},
                             {At(looking3, 0), At(looking3, 1), At(looking3, 2)},
                             Repeat(A::CharacterIdle14Tiger, 3),
                             Repeat(A::CharacterIdle15Boxing, 3)});
    idleAnimationsNoEyes = idleAnimations;
    // Without a mouth nothing giggles, laughs, sneezes or roars.
    idleAnimationsNoMouth = Concat({{At(looking, 0), At(looking, 1), At(looking, 2)},
                                    {At(scratch, 0), At(scratch, 1), At(scratch, 2)},
                                    {At(wave, 0), At(wave, 0), At(wave, 1)},
                                    Repeat(A::CharacterIdle4LegScratch, 3),
                                    Repeat(A::CharacterIdle10Singing1, 3),
                                    Repeat(A::CharacterIdle11Dangle1, 3),
                                    {At(looking2, 0), At(looking2, 1), At(looking2, 2)},
                                    {At(looking3, 0), At(looking3, 1), At(looking3, 2)},
                                    Repeat(A::CharacterIdle15Boxing, 3)});
    idleAnimationsNoEyesOrMouth = idleAnimationsNoMouth;
    // Eight entries with a full catalogue; the last is repeated, which gives it 2 chances in 8.
    idleAnimationsTutorial =
        Concat({{At(A::Intro_Pointing3, 0), At(A::Intro_Pointing3, 1), At(A::Intro_Pointing3, 2),
                 At(A::Intro_Pointing2, 0), At(A::Intro_Pointing2, 1), At(A::Intro_Pointing1, 0),
                 At(A::Intro_Pointing1, 1), At(A::Intro_Pointing1, 1)}});
    idleAnimationsPaintMenu = Concat({{At(A::Standby, 0)}});

    const PoseSetList& arms = A::PoseArmsReaction;
    PoseSetList full = Concat({{At(A::PoseReactionRunDMC, 0), At(A::PoseReactionRunDMC, 1)},
                               Repeat(A::PoseReactionApplause, 2)});
    PoseSetList head = Concat({{A::PoseHeadReaction, A::PoseHeadReaction2}});
    // The keys are the body part names that PlayReaction receives, plus "Full". PlayReaction
    // checks a name against this table but may then draw from the no-eyes one, so both need the
    // same keys.
    reactionAnimations = {
        {"Full", full},
        {"Head", head},
        {"Body", Concat({{A::PoseChestReaction, A::PoseChestReaction2}})},
        {"ArmL", Concat({{A::PoseLeftArmReaction},
                         Repeat(A::PoseLeftArmReaction2, 2),
                         {At(arms, 0), At(arms, 1)}})},
        {"ArmR", Concat({{A::PoseRightArmReaction},
                         Repeat(A::PoseRightArmReaction2, 2),
                         {At(arms, 0), At(arms, 1)}})},
        {"LegL", Concat({{At(A::PoseLeftLegReaction, 0), At(A::PoseLeftLegReaction, 1),
                          A::CharacterIdle4LegScratch}})},
        {"LegR", Concat({{A::PoseRightLegReaction, A::CharacterIdle4LegScratch}})},
    };
    reactionAnimationsNoMouth = reactionAnimations;
    // Used while no object is tagged "Eye". Some sets of the table above are left out: "Body"
    // keeps one of its two, and "ArmL" has four entries instead of five.
    reactionAnimationsNoEyes = {
        {"Full", full},
        {"Head", head},
        {"Body", Concat({{A::PoseChestReaction2}})},
        {"ArmL", Concat({Repeat(A::PoseLeftArmReaction2, 2), {At(arms, 0), At(arms, 1)}})},
        {"ArmR", Concat({Repeat(A::PoseRightArmReaction2, 2), {At(arms, 0), At(arms, 1)}})},
        {"LegL", Concat({{A::CharacterIdle4LegScratch}})},
        {"LegR", Concat({{A::CharacterIdle4LegScratch}})},
    };
    reactionAnimationsNoEyesOrMouth = reactionAnimationsNoEyes;

    const PoseSetList& small1 = A::RotateReactionSmall1;
    const PoseSetList& small2 = A::RotateReactionSmall2;
    const PoseSetList& big2 = A::RotateReactionBig2;
    // Four groups of three, so each group is drawn one time in four.
    rotationReactionAnimations = Concat(
        {{At(small1, 0), At(small1, 1), At(small1, 2), At(small2, 0), At(small2, 0), At(small2, 1)},
         Repeat(At(A::RotateReactionSmall3, 0), 3),
         {At(big2, 0), At(big2, 0), At(big2, 1)}});

    // Each set's anim3D also names the clip the box plays, with "Box_" in front, so a set added to
    // either box list changes the box's animation too.
    boxCharInAnimations = Concat(
        {{A::Intro_BowHandLap, A::Intro_BowHandSide, A::Intro_Namaste, A::Intro_StretchArms,
          A::Intro_StretchBody, A::Intro_StretchLegs, A::Intro_WaveFinger, A::Intro_WaveHand}});
    boxCharOutAnimations = Concat({{A::Ending_DoubleHandWave, A::Ending_GrumpyHand, A::Ending_Hand,
                                    A::Ending_HandWave, A::Ending_SadWave, A::Ending_Salute}});
}

// The integer Range leaves out its upper bound: a list of 7 gives indices 0 to 6. An empty list
// gives null, which callers pass on or test for.
PoseSet CharacterAnimation::RandomEntry(const PoseSetList& list) {
    if (list.empty()) return nullptr;
    return list[engine::Random::Range(0, static_cast<int>(list.size()))];
}

// Draws 3, 4 or 5 whole seconds, as the upper bound 6 is left out. Update starts the next idle
// once the counted quiet time exceeds this.
void CharacterAnimation::RestartIdleCount() {
    timeSinceLastIdle = 0.0f;
    timeUntilNextIdle = engine::Random::Range(3, 6);
}

void CharacterAnimation::ResetIdleTimer() {
    RestartIdleCount();
}

// The order of the tests sets the priority: the tutorial wins over every game state, and the
// zoomed head is taken before the general zoom case. The mouth is looked up at each pick, so
// adding or removing one takes effect at the next idle. kNone is static because idles keeps its
// address after the call.
const PoseSetList& CharacterAnimation::PickIdleList() {
    static const PoseSetList kNone;
    if (isTutorial) {
        idles = &idleAnimationsTutorial;
    } else if (Game::gameState == GameState::ZoomedInHead) {
        idles = &idleAnimationsPaintMenu;
    } else if (IsZoomed(Game::gameState)) {
        auto it = poseIdleAnimations.find(Game::gameState);
        idles = it != poseIdleAnimations.end() ? &it->second : &kNone;
    } else {
        idles = engine::GameObject::FindWithTag("Mouth") ? &idleAnimations : &idleAnimationsNoMouth;
    }
    return *idles;
}

void CharacterAnimation::Update() {
    if (animControl && !animControl->isPlaying2D()) playingReaction = false;

    // Runs before the frozen and zooming checks below, so the character still turns to the front
    // during the farewell, which sets isFrozen and resetRotation together.
    if (resetRotation) {
        // At 0.02 seconds a frame the step is 0.1 radians, a little under 6 degrees.
        float step = kTurnBackRadiansPerSecond * engine::Time::deltaTime;
        engine::Vector3 forward =
            engine::Vec3::RotateTowards(transform()->forward(), engine::Vec3::back, step, 0.0f);
        if (forward == engine::Vec3::back) {
            // The last step sets the yaw outright, so the turn ends on the same angle that
            // PlayIntroAnimation uses, not on an exact 180.
            transform()->SetEulerAngles({0.0f, kFacingYaw, 0.0f});
            resetRotation = false;
        } else {
            transform()->SetRotation(engine::Quat::LookRotation(forward));
        }
    }

    if (isFrozen || isZooming) return;
    // While painting the body the character keeps still; the head has its own little idles.
    if (Game::menuState == MenuState::Paint && Game::gameState != GameState::ZoomedInHead) return;

    // The count also runs during still clips, so an idle may cut one short. It stands still during
    // an idle, a reaction or a spin: with a wait of 3, only quiet time adds up to the limit.
    if (timeSinceLastIdle > static_cast<float>(timeUntilNextIdle) && !playingReaction) {
        if (animControl) animControl->Play3D(RandomEntry(PickIdleList()), false);
        RestartIdleCount();
        playingIdleAnim = true;
    } else if (!playingIdleAnim && !playingReaction && !isRotating) {
        timeSinceLastIdle += engine::Time::deltaTime;
    }

    // Past this point the rig is silent, so whatever idle or reaction was running is over.
    // Clearing the flags lets the count go on, and EditCharacter gets a new still clip so the
    // character doesn't stand rigid.
    if (anim && anim->isPlaying()) return;
    playingIdleAnim = false;
    playingReaction = false;
    if (Game::gameState == GameState::EditCharacter && animControl)
        animControl->Play3D(RandomEntry(stillAnimations[GameState::EditCharacter]), false);
}

// Makes two independent draws: whether to react at all, then whether the whole body does. For a
// known part, 86 calls in 100 pass the first, and 16 in 100 of those go to "Full", about 14 in 100
// overall.
void CharacterAnimation::PlayReaction(const std::string& bodyPart) {
    if (engine::Random::Range(0, 100) > kNoReactionAbove) {
        engine::Log::Info("No reaction");
        // Puts the count past its limit, so an idle takes the reaction's place at the next Update
        // that may start one. With a wait of 4 the count becomes 5, and 5 > 4 passes.
        timeSinceLastIdle = static_cast<float>(timeUntilNextIdle + 1);
        return;
    }
    if (reactionAnimations.find(bodyPart) == reactionAnimations.end()) return;

    playingReaction = true;
    int second = engine::Random::Range(0, 100);
    reactions =
        engine::GameObject::FindWithTag("Eye") ? &reactionAnimations : &reactionAnimationsNoEyes;
    auto it = reactions->find(second < kFullReactionBelow ? std::string("Full") : bodyPart);
    if (it == reactions->end() || it->second.empty()) return;
    if (animControl) animControl->Play3D(RandomEntry(it->second), true);
    RestartIdleCount();
}

// Reads the current game state, so the zoom state must be set before the call. Restarting the
// count first keeps an idle from cutting into the pose for at least three seconds.
void CharacterAnimation::PlayCharacterPose() {
    RestartIdleCount();
    auto it = poseStartAnimations.find(Game::gameState);
    if (it == poseStartAnimations.end()) {
        engine::Log::Info(std::string("No pose start animation found for ") +
                          StateName(Game::gameState));
        return;
    }
    // The legs go straight into their held pose.
    PoseSet set =
        Game::gameState == GameState::ZoomedInLegs ? Animation3D::PoseLegsLoop : it->second;
    if (animControl) animControl->Play3D(set, false);
}

// Takes the state being left as an argument because the current one may already have changed. A
// state without a stop pose plays nothing, and unlike the start pose it isn't logged.
void CharacterAnimation::StopCharacterPose(GameState prevGameState) {
    RestartIdleCount();
    if (prevGameState == GameState::EditCharacter) return;
    auto it = poseStopAnimations.find(prevGameState);
    if (it != poseStopAnimations.end() && animControl) animControl->Play3D(it->second, false);
}

// Only requests the turn; Update carries it out over the following frames.
void CharacterAnimation::ResetRotation() {
    resetRotation = true;
}

// Plays a random expression at once and schedules its undo, for instance "Happy_1" and later
// "HappyReverse_1". Eyes and eyebrows move only the eyes; a mouth also blinks and speaks. Other
// tags do nothing.
void CharacterAnimation::PlayFaceReaction(const std::string& tag) {
    if (!animControl || faceReactionAnimations.empty()) return;
    const std::string& reaction = faceReactionAnimations[engine::Random::Range(
        0, static_cast<int>(faceReactionAnimations.size()))];
    std::string undo = ReverseExpressionName(reaction);

    if (tag == "Eye" || tag == "Eyebrow") {
        animControl->AnimateEyes(reaction);
        animControl->StartCoroutine(animControl->AnimateEyesWithDelay(undo, kEyeReactionUndo));
    } else if (tag == "Mouth") {
        animControl->StartCoroutine(animControl->AnimateEyesWithDelay("Blink_1", kMouthBlinkAt));
        animControl->StartCoroutine(
            animControl->AnimateEyesWithDelay("BlinkReverse_1", kMouthBlinkBackAt));
        animControl->AnimateMouth(reaction);
        animControl->StartCoroutine(animControl->AnimateMouthWithDelay(undo, kMouthReactionUndo));
        // Matched by exact name, so an expression added to faceReactionAnimations stays voiceless
        // until it gets a case here.
        const SoundList* voices = reaction == "Happy_1"       ? &happyClips
                                  : reaction == "Surprised_1" ? &surprisedClips
                                  : reaction == "Pleased_1"   ? &pleasedClips
                                                              : nullptr;
        engine::Camera* cam = engine::Camera::main();
        if (voices)
            PlayRandomOneShot(cam ? cam->GetComponent<engine::AudioSource>() : nullptr, *voices);
    }
}

// Draws 1, 2 or 3 and builds the clip names from it: 2 fades into "Rotate2Start", queues
// "Rotate2Loop" behind it and puts on "Proud_1". isRotating holds the idle count until
// PlayRotationReaction clears it.
void CharacterAnimation::PlayStartRotation() {
    isRotating = true;
    rotationAnimIndex = engine::Random::Range(1, 4);
    std::string index = std::to_string(rotationAnimIndex);
    if (anim) {
        anim->CrossFade("Rotate" + index + "Start", kSpinStartFade);
        anim->PlayQueued("Rotate" + index + "Loop");
    }
    rotationExpr = rotationAnimIndex == 1   ? "Disappointed_1"
                   : rotationAnimIndex == 2 ? "Proud_1"
                                            : "Pleased_1";
    if (animControl) {
        animControl->AnimateEyes(rotationExpr);
        animControl->AnimateMouth(rotationExpr);
    }
}

// RotationManager3D calls this when the spin has come to rest. Setting playingReaction as
// isRotating is cleared keeps idles held back until the reaction has ended.
void CharacterAnimation::PlayRotationReaction() {
    isRotating = false;
    playingReaction = true;
    if (animControl) animControl->Play3D(RandomEntry(rotationReactionAnimations), false);
}

// The part goes into the clip name, so "Head" fades to "PoseHeadFreeze". While frozen, further
// calls are ignored, even for another part; ResumeAnimation has to come in between. The box intro
// and outro set the same flag.
void CharacterAnimation::FreezeAnimationInPose(const std::string& part) {
    if (isFrozen) return;
    isFrozen = true;
    if (anim) anim->CrossFade("Pose" + part + "Freeze");
}

void CharacterAnimation::ResumeAnimation() {
    if (!isFrozen) return;
    isFrozen = false;
    // Stopping the rig makes Update see it as silent, and in EditCharacter that starts a still
    // clip.
    if (anim) anim->Stop();
}

// Draws without replacement: eight intros all play once before one returns. The bag refills as
// soon as it empties, so the last of one round can also be the first of the next. Null comes back
// only when the source is empty too.
PoseSet CharacterAnimation::DrawFromBag(PoseSetList& bag, const PoseSetList& source) {
    if (bag.empty()) bag = source;
    if (bag.empty()) return nullptr;
    int i = engine::Random::Range(0, static_cast<int>(bag.size()));
    // Copied out before the erase, which destroys the bag's own element.
    PoseSet set = bag[i];
    bag.erase(bag.begin() + i);
    if (bag.empty()) bag = source;
    return set;
}

// Freezes first so Update starts no idle over the arrival, then cancels any turn in progress and
// snaps to the front, since the character must already face forward as it appears.
void CharacterAnimation::PlayIntroAnimation() {
    isFrozen = true;
    resetRotation = false;
    transform()->SetLocalRotation(engine::Quat::identity);
    transform()->SetEulerAngles({0.0f, kFacingYaw, 0.0f});
    PoseSet set = DrawFromBag(randomBoxCharInAnimations, boxCharInAnimations);
    if (!set) return;
    if (animControl) animControl->Play3D(set, false);
    // Gives the box the clip that matches the character's, so both names come from the same draw.
    AnimateBox::currAnim = "Box_" + set->anim3D;
}

void CharacterAnimation::PlayOutroAnimation() {
    isFrozen = true;
    // Unlike the intro, the turn to the front is gradual: Update makes it while the farewell
    // plays.
    resetRotation = true;
    PoseSet set = DrawFromBag(randomBoxCharOutAnimations, boxCharOutAnimations);
    if (!set) return;
    if (animControl) animControl->Play3D(set, false);
    AnimateBox::currAnim = "Box_" + set->anim3D;
}

// Switches the renderers and leaves the objects active, so hidden parts keep their place in the
// rig. Parts that are missing or have no renderer are passed over.
void CharacterAnimation::SetBodyVisible(bool visible) {
    for (const char* part : kBodyParts) {
        engine::Transform* t = FindDescendant(transform(), part);
        engine::GameObject* obj = t ? t->gameObject() : engine::GameObject::Find(part);
        if (!obj) continue;
        if (auto* r = obj->GetComponent<engine::Renderer>()) r->SetEnabled(visible);
    }
}

void CharacterAnimation::HideCharacter() {
    SetBodyVisible(false);
}

void CharacterAnimation::ShowCharacter() {
    SetBodyVisible(true);
}

}  // namespace tiko
