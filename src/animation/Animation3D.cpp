/*
 * Fills a shared, in-memory table of character animations, each pairing a clip name and fade time
 * with an optional delayed sound and timed expression tracks for eyes and mouth. The constructor
 * first gives each sound slot an empty list, then Awake builds the table, and every set with a
 * sound keeps a pointer to the slot's list as it was at that moment. Each result is stored twice,
 * in a static field for direct use and in a name-keyed registry for lookup by string, so the two
 * must be filled and cleared together. A later build replaces the sets for the whole process and
 * ties them to the sound lists of the instance that ran it.
 */
#include "src/animation/Animation3D.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"

namespace tiko {

namespace {

using E = Expressions;
using Track = std::vector<std::pair<Expressions, float>>;

// Cross-fade of the body-part poses built through the POSE macro, apart from PoseLegsStart. The
// sets further down write their own fade, so a change here does not reach them.
constexpr float kPoseFade = 0.5f;
constexpr float kLegsStartFade = 0.8f;

// The map is created on the first call, so it is ready whichever code asks first. The std::less<>
// comparator lets Find look up a string_view without building a temporary std::string.
std::map<std::string, PoseSetList, std::less<>>& Registry() {
    static std::map<std::string, PoseSetList, std::less<>> registry;
    return registry;
}

// One record. A null sound list means the set has no sound.
PoseSet Make(std::string clip, float fade, SoundListPtr sound = nullptr, float delay = 0.0f,
             bool voice = true, const Track& eyes = {}, const Track& mouth = {}) {
    // A new object on each call, so variants of one clip can differ in sound and face without
    // affecting each other. The field audioClips is not touched here; the sound goes into a
    // different field, sound.
    auto set = std::make_shared<Animations3DClass>();
    set->anim3D = std::move(clip);
    set->fadeTime = fade;
    set->sound = std::move(sound);
    set->soundDelay = delay;
    set->isVoiceSound = voice;
    // The track is split into two parallel arrays: entry i of faceExprEyes belongs to entry i of
    // exprTimeEyes. Both pushes must stay together or expressions would slip onto the wrong times.
    // Blink(0.1, 0.3) gives BLINK, NEUTRAL beside 0.1, 0.3. An empty track leaves both arrays
    // empty.
    for (const auto& [e, t] : eyes) {
        set->faceExprEyes.push_back(e);
        set->exprTimeEyes.push_back(t);
    }
    // The mouth has its own pair of arrays and so its own timing; it need not have as many steps
    // as the eyes.
    for (const auto& [e, t] : mouth) {
        set->faceExprMouth.push_back(e);
        set->exprTimeMouth.push_back(t);
    }
    return set;
}

// Field and registry end up pointing at the same set, so a change made through one is seen through
// the other. The registry wraps it in a list of one, which lets Find treat single sets and
// variants alike. An entry already stored under the name is replaced.
PoseSet Single(PoseSet& field, const char* name, PoseSet set) {
    field = set;
    Registry()[name] = {set};
    return set;
}

// The list must be copied into the field before it is moved into the registry; the other order
// would leave the field with a moved-from list. The individual sets are shared by both lists, not
// duplicated.
void Variants(PoseSetList& field, const char* name, PoseSetList sets) {
    field = sets;
    Registry()[name] = std::move(sets);
}

// Both arguments are points in time on the same scale, not a start and a duration: Blink(1.6, 1.8)
// closes the eyes for 0.2. The closing NEUTRAL step is what ends the blink.
Track Blink(float at, float back) {
    return {{E::BLINK, at}, {E::NEUTRAL, back}};
}
// Same shape as Blink with a chosen expression: Expr(HAPPY, 0.5, 1.6) sets it at 0.5 and returns
// to neutral at 1.6. It serves eye and mouth tracks alike; the argument position in Make decides
// which one it becomes.
Track Expr(E e, float at, float back) {
    return {{e, at}, {E::NEUTRAL, back}};
}
// Appends b after a without sorting or shifting its times, so b's times must already be absolute.
// Taking a by value lets the calls nest, as in Join(Join(x, y), z), and leaves the caller's track
// unchanged.
Track Join(Track a, const Track& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Runs before Awake, which matters because Make stores a copy of each slot's pointer and a null
// one would mean a silent set. Sounds must be added to the existing list; pointing a slot at
// another list after the build would not reach the sets already made. A new slot has to be entered
// in this loop as well.
Animation3D::Animation3D() {
    // Each slot is its own list from the start, so sets can refer to it before the scene fills it.
    for (SoundListPtr* slot : {&idle5GiggleClip,
                               &idle9Sneeze1Clip,
                               &idle8Breathing2Clip,
                               &idle7Laugh1Clip,
                               &poseArmsReactionClip,
                               &characterIdle10SingingClip,
                               &characterIdle11DangleClip,
                               &poseHeadReactionClip,
                               &poseHeadReaction2Clip,
                               &poseChestReactionClip,
                               &poseChestReaction2Clip,
                               &poseLeftLegReactionClip1,
                               &poseLeftLegReactionClip2,
                               &poseRightLegReactionClip,
                               &characterIdle4LegScratchClip,
                               &poseReactionRunDMCClip1,
                               &poseReactionRunDMCClip2,
                               &characterIdle2ScratchClip,
                               &characterIdle6WaveRHandClip,
                               &poseLeftArmReactionClip,
                               &poseLeftArmReaction2Clip,
                               &poseRightArmReactionClip,
                               &poseRightArmReaction2Clip,
                               &rotateReactionSmall1Clip1,
                               &rotateReactionSmall1Clip2,
                               &rotateReactionSmall2Clip1,
                               &rotateReactionSmall2Clip2,
                               &rotateReactionSmall3Clip,
                               &rotateReactionBig1Clip1,
                               &rotateReactionBig1Clip2,
                               &rotateReactionBig1Clip3,
                               &rotateReactionBig2Clip1,
                               &rotateReactionBig2Clip2,
                               &characterIdle12Looking2Clip1,
                               &characterIdle12Looking2Clip2,
                               &characterIdle12Looking2Clip3,
                               &characterIdle13Looking3Clip1,
                               &characterIdle13Looking3Clip2,
                               &characterIdle13Looking3Clip3,
                               &boxEndingHandClip,
                               &boxEndingDoubleHandWaveClip,
                               &boxEndingSaluteClip,
                               &boxEndingSadWaveClip,
                               &boxEndingHandWaveClip,
                               &boxEndingGrumpyHandClip,
                               &boxIntroBowHandLapClip,
                               &boxIntroNamasteClip,
                               &boxIntroBowHandSideClip,
                               &boxIntroStretchLegsClip,
                               &boxIntroStretchBodyClip,
                               &boxIntroStretchArmsClip,
                               &boxIntroWaveHandClip,
                               &boxIntroWaveFingerClip,
                               &characterIdle14TigerClip,
                               &characterIdle15BoxingClip})
        *slot = std::make_shared<SoundList>();
    // The callback captures nothing, so it does not depend on this instance still existing when it
    // runs. It empties both the registry and the static fields.
    engine::RegisterStaticReset(&Registry(), [] { ClearCatalogue(); });
}

// Hands out the live map, not a snapshot. A rebuild or ClearCatalogue invalidates iterators and
// list references taken from it, so callers that keep something should keep the PoseSet itself.
const std::map<std::string, PoseSetList, std::less<>>& Animation3D::Catalogue() {
    return Registry();
}

// The name is that of the field, not of the clip: "PoseArmsReaction" is found, while its clip
// "PoseArmsReaction1" is not a key. An unknown name, an empty catalogue and an index past the end
// all give null. Standby has two variants, so indexes 0 and 1 return a set and 2 returns null. The
// end test must come first, since the size is read through the iterator.
PoseSet Animation3D::Find(std::string_view field, size_t index) {
    auto it = Registry().find(field);
    if (it == Registry().end() || index >= it->second.size()) return nullptr;
    return it->second[index];
}

// The registry and the static fields each hold their own reference to a set, so both must let go
// before it can be freed. A set still held elsewhere stays alive and usable, but is no longer part
// of the catalogue. A new single-set field must be added to the loop below, or it would keep its
// old set after a clear.
void Animation3D::ClearCatalogue() {
    Registry().clear();
    for (PoseSet* f : {&PoseChestStart,
                       &PoseChestLoop,
                       &PoseChestStop,
                       &PoseLeftArmStart,
                       &PoseLeftArmLoop,
                       &PoseLeftArmStop,
                       &PoseRightArmStart,
                       &PoseRightArmLoop,
                       &PoseRightArmStop,
                       &PoseHeadStart,
                       &PoseHeadLoop,
                       &PoseHeadStop,
                       &PoseLegsStart,
                       &PoseLegsLoop,
                       &PoseLegsStop,
                       &PoseHeadLoop2,
                       &PoseHeadLoop3,
                       &PoseHeadLoop4,
                       &PoseHeadLoop5,
                       &PoseHeadLoop6,
                       &PoseChestLoop2,
                       &PoseLeftArmLoop2,
                       &PoseLeftArmLoop3,
                       &PoseLeftArmLoop4,
                       &PoseRightArmLoop2,
                       &PoseRightArmLoop3,
                       &PoseRightArmLoop4,
                       &PoseLegsLoop2,
                       &PoseLegsLoop3,
                       &CharacterIdle8Breathing2,
                       &CharacterIdle4LegScratch,
                       &CharacterIdle5Giggle,
                       &CharacterIdle7Laugh1,
                       &CharacterIdle9Sneeze1,
                       &CharacterIdle10Singing1,
                       &CharacterIdle11Dangle1,
                       &CharacterIdle14Tiger,
                       &CharacterIdle15Boxing,
                       &PoseChestReaction,
                       &PoseChestReaction2,
                       &PoseLeftArmReaction,
                       &PoseLeftArmReaction2,
                       &PoseRightArmReaction,
                       &PoseRightArmReaction2,
                       &PoseRightLegReaction,
                       &PoseLegsReaction,
                       &PoseHeadReaction,
                       &PoseHeadReaction2,
                       &PoseReactionApplause,
                       &Ending_Hand,
                       &Ending_DoubleHandWave,
                       &Ending_Salute,
                       &Ending_SadWave,
                       &Ending_HandWave,
                       &Ending_GrumpyHand,
                       &Intro_BowHandLap,
                       &Intro_Namaste,
                       &Intro_BowHandSide,
                       &Intro_StretchLegs,
                       &Intro_StretchBody,
                       &Intro_StretchArms,
                       &Intro_WaveHand,
                       &Intro_WaveFinger})
        f->reset();
    // The array fields are separate lists from those in the registry, so emptying the map does not
    // empty them. New array fields belong in this second loop.
    for (PoseSetList* f : {&Standby,
                           &Intro4_Falling,
                           &Intro5_Falling,
                           &Intro_Pointing1,
                           &Intro_Pointing2,
                           &Intro_Pointing3,
                           &CharacterIdle3Breathing1,
                           &CharacterIdle1Looking,
                           &CharacterIdle2Scratch,
                           &CharacterIdle6WaveRHand,
                           &CharacterIdle12Looking2,
                           &CharacterIdle13Looking3,
                           &PoseArmsReaction,
                           &PoseLeftLegReaction,
                           &PoseReactionRunDMC,
                           &RotateReactionSmall1,
                           &RotateReactionSmall2,
                           &RotateReactionSmall3,
                           &RotateReactionBig1,
                           &RotateReactionBig2})
        f->clear();
}

// By now the constructor has made the sound lists, so they may still be empty: the sets point to
// them and see whatever is added later.
void Animation3D::Awake() {
    BuildCatalogue();
}

// Picks at random from audioClips and does not look at sound, the list that Make fills. Both a
// missing and an empty list give null, which also keeps the upper bound below from becoming -1.
// Three clips ask for a number from 0 to 2, the upper bound being meant as inclusive.
std::shared_ptr<engine::AudioClip> Animation3D::GetAudioClip(const Animations3DClass& set) const {
    if (!set.audioClips || set.audioClips->empty()) return nullptr;
    int count = static_cast<int>(set.audioClips->size());
    return (*set.audioClips)[engine::Random::Range(0, count - 1)];
}

// Makes new set objects on every call, so a PoseSet pointer kept from an earlier build no longer
// equals the one in the field. Comparing with a field is only meaningful within one build.
void Animation3D::BuildCatalogue() {
    ClearCatalogue();

    // Body-part poses: no sound; only the head's little idles blink.
#define POSE(name, fade, ...) \
    Single(name, #name, Make(#name, fade, nullptr, 0.0f, true __VA_OPT__(, ) __VA_ARGS__))
    // POSE turns the field's name into both the registry key and the clip name, so renaming such a
    // field also changes the clip it asks for. With no track given, __VA_OPT__ drops the comma and
    // Make falls back to empty tracks.
    POSE(PoseChestStart, kPoseFade);
    POSE(PoseChestLoop, kPoseFade);
    POSE(PoseChestStop, kPoseFade);
    POSE(PoseLeftArmStart, kPoseFade);
    POSE(PoseLeftArmLoop, kPoseFade);
    POSE(PoseLeftArmStop, kPoseFade);
    POSE(PoseRightArmStart, kPoseFade);
    POSE(PoseRightArmLoop, kPoseFade);
    POSE(PoseRightArmStop, kPoseFade);
    POSE(PoseHeadStart, kPoseFade);
    POSE(PoseHeadLoop, kPoseFade);
    POSE(PoseHeadStop, kPoseFade);
    // The one pose in this block with the longer fade, 0.8 instead of 0.5; the legs' loop and stop
    // use the common value.
    POSE(PoseLegsStart, kLegsStartFade);
    POSE(PoseLegsLoop, kPoseFade);
    POSE(PoseLegsStop, kPoseFade);
    // The extra argument lands in the eye track; the mouth track stays empty. Here the eyes close
    // at 0.1 and open at 0.3.
    POSE(PoseHeadLoop2, kPoseFade, Blink(0.1f, 0.3f));
    POSE(PoseHeadLoop3, kPoseFade, Blink(0.6f, 0.8f));
    POSE(PoseHeadLoop4, kPoseFade, Blink(0.2f, 0.4f));
    POSE(PoseHeadLoop5, kPoseFade, Blink(0.1f, 0.3f));
    POSE(PoseHeadLoop6, kPoseFade, Blink(0.3f, 0.6f));
    POSE(PoseChestLoop2, kPoseFade);
    POSE(PoseLeftArmLoop2, kPoseFade);
    POSE(PoseLeftArmLoop3, kPoseFade);
    POSE(PoseLeftArmLoop4, kPoseFade);
    POSE(PoseRightArmLoop2, kPoseFade);
    POSE(PoseRightArmLoop3, kPoseFade);
    POSE(PoseRightArmLoop4, kPoseFade);
    POSE(PoseLegsLoop2, kPoseFade);
    POSE(PoseLegsLoop3, kPoseFade);
#undef POSE

    // Standby, the falls and the tutorial's pointing: faces only.
    Variants(Standby, "Standby",
             {Make("Standby", 0.5f, nullptr, 0, true, Blink(0.2f, 0.4f)), Make("Standby", 0.5f)});
    // The first track is for the eyes, the second for the mouth. In the first variant both turn
    // surprised at 0.3, but the eyes relax at 1.2 and the mouth at 1.3. All variants name the same
    // clip and differ only in the face.
    Variants(Intro4_Falling, "Intro4_Falling",
             {Make("Intro4_Falling", 0.5f, nullptr, 0, true, Expr(E::SURPRISED, 0.3f, 1.2f),
                   Expr(E::SURPRISED, 0.3f, 1.3f)),
              Make("Intro4_Falling", 0.5f, nullptr, 0, true, Blink(0.5f, 0.7f),
                   Expr(E::SURPRISED, 0.4f, 1.2f)),
              Make("Intro4_Falling", 0.5f, nullptr, 0, true, Expr(E::SURPRISED, 0.2f, 1.0f),
                   Expr(E::PLEASED, 1.2f, 2.0f))});
    Variants(Intro5_Falling, "Intro5_Falling",
             {Make("Intro5_Falling", 0.5f, nullptr, 0, true, Expr(E::SURPRISED, 0.3f, 1.1f),
                   Expr(E::SURPRISED, 0.3f, 1.1f)),
              Make("Intro5_Falling", 0.5f, nullptr, 0, true, Expr(E::HAPPY, 0.8f, 1.8f),
                   Expr(E::PROUD, 0.8f, 1.8f))});
    Variants(Intro_Pointing1, "Intro_Pointing1",
             {Make("Intro_Pointing1", 0.5f, nullptr, 0, true, Blink(0.4f, 0.6f),
                   Expr(E::PLEASED, 0.8f, 2.0f)),
              Make("Intro_Pointing1", 0.5f, nullptr, 0, true, Expr(E::HAPPY, 0.6f, 1.8f),
                   Expr(E::HAPPY, 0.6f, 1.8f))});
    // The first variant blinks twice, at 0.3 and 1.6, while the mouth stays proud from 0.5 to 1.9;
    // separate tracks let a blink fall inside a mouth expression without ending it.
    Variants(Intro_Pointing2, "Intro_Pointing2",
             {Make("Intro_Pointing2", 0.5f, nullptr, 0, true,
                   Join(Blink(0.3f, 0.5f), Blink(1.6f, 1.8f)), Expr(E::PROUD, 0.5f, 1.9f)),
              Make("Intro_Pointing2", 0.5f, nullptr, 0, true, Expr(E::SURPRISED, 0.4f, 1.2f),
                   Expr(E::PLEASED, 0.4f, 1.6f))});
    Variants(Intro_Pointing3, "Intro_Pointing3",
             {Make("Intro_Pointing3", 0.5f, nullptr, 0, true, Blink(0.2f, 0.4f),
                   Expr(E::HAPPY, 0.6f, 1.7f)),
              Make("Intro_Pointing3", 0.5f, nullptr, 0, true, Expr(E::HAPPY, 0.5f, 1.5f),
                   Expr(E::PLEASED, 0.5f, 1.5f)),
              Make("Intro_Pointing3", 0.5f, nullptr, 0, true, Blink(0.8f, 1.0f),
                   Expr(E::PROUD, 0.3f, 1.4f))});

    // Idles of the whole character.
    Variants(CharacterIdle3Breathing1, "CharacterIdle3Breathing1",
             {Make("CharacterIdle3Breathing1", 0.5f),
              Make("CharacterIdle3Breathing1", 0.5f, nullptr, 0, true, Blink(1.0f, 1.2f)),
              Make("CharacterIdle3Breathing1", 0.5f, nullptr, 0, true,
                   Join(Blink(0.6f, 0.8f), Blink(2.4f, 2.6f))),
              Make("CharacterIdle3Breathing1", 0.5f, nullptr, 0, true, Blink(1.5f, 1.7f),
                   Expr(E::PLEASED, 1.8f, 2.8f)),
              Make("CharacterIdle3Breathing1", 0.5f, nullptr, 0, true, Blink(0.4f, 0.6f),
                   Expr(E::SURPRISED, 1.2f, 2.0f)),
              Make("CharacterIdle3Breathing1", 0.5f, nullptr, 0, true, Blink(2.0f, 2.2f))});
    // The first "blink" is really a long closing of the eyes, from 0.9 to 3.4. Meanwhile the mouth
    // goes surprised at 0.7, 2.1 and 3.9, with neutral gaps between. The short blink at 4.8 starts
    // just as the mouth returns to neutral for the last time.
    Single(CharacterIdle8Breathing2, "CharacterIdle8Breathing2",
           Make("CharacterIdle8Breathing2", 0.5f, idle8Breathing2Clip, 0.0f, true,
                Join(Blink(0.9f, 3.4f), Blink(4.8f, 5.0f)),
                Join(Join(Expr(E::SURPRISED, 0.7f, 1.7f), Expr(E::SURPRISED, 2.1f, 3.1f)),
                     Expr(E::SURPRISED, 3.9f, 4.8f))));
    // The first eye track is written out step by step. Its eyes are neutral from 4.0 on, and the
    // steps at 6.3 and 6.6 ask for neutral again, the last one at the moment the mouth drops its
    // proud look.
    Variants(CharacterIdle1Looking, "CharacterIdle1Looking",
             {Make("CharacterIdle1Looking", 0.5f, nullptr, 0, true,
                   {{E::BLINK, 1.2f},
                    {E::NEUTRAL, 1.4f},
                    {E::BLINK, 3.3f},
                    {E::NEUTRAL, 3.5f},
                    {E::BLINK, 3.8f},
                    {E::NEUTRAL, 4.0f},
                    {E::NEUTRAL, 6.3f},
                    {E::NEUTRAL, 6.6f}},
                   Join(Expr(E::PLEASED, 1.4f, 3.0f), Expr(E::PROUD, 3.8f, 6.6f))),
              Make("CharacterIdle1Looking", 0.5f, nullptr, 0, true,
                   Join(Blink(0.8f, 1.0f), Blink(2.6f, 2.8f)), Expr(E::PROUD, 1.0f, 2.6f)),
              Make("CharacterIdle1Looking", 0.5f, nullptr, 0, true,
                   Join(Expr(E::SURPRISED, 1.0f, 2.0f), Blink(3.0f, 3.2f)),
                   Expr(E::SURPRISED, 1.0f, 2.0f))});
    // All three variants share one sound list and the same delay of 1.5, so a sound added to that
    // slot becomes available to each of them.
    Variants(CharacterIdle2Scratch, "CharacterIdle2Scratch",
             {Make("CharacterIdle2Scratch", 0.5f, characterIdle2ScratchClip, 1.5f, false,
                   Blink(0.5f, 0.7f), Expr(E::DISAPPOINTED, 0.8f, 2.2f)),
              Make("CharacterIdle2Scratch", 0.5f, characterIdle2ScratchClip, 1.5f, true,
                   Expr(E::DISAPPOINTED, 0.6f, 2.0f), Expr(E::DISAPPOINTED, 0.6f, 2.0f)),
              Make("CharacterIdle2Scratch", 0.5f, characterIdle2ScratchClip, 1.5f, true,
                   Blink(1.0f, 1.2f), Expr(E::PROUD, 1.5f, 2.5f))});
    // The false marks the sound as an effect and not a voice. The face reacts at 0.5, before the
    // sound at 0.8.
    Single(CharacterIdle4LegScratch, "CharacterIdle4LegScratch",
           Make("CharacterIdle4LegScratch", 0.5f, characterIdle4LegScratchClip, 0.8f, false,
                Expr(E::DISAPPOINTED, 0.5f, 1.8f), Expr(E::DISAPPOINTED, 0.5f, 1.8f)));
    Single(CharacterIdle5Giggle, "CharacterIdle5Giggle",
           Make("CharacterIdle5Giggle", 0.5f, idle5GiggleClip, 0.0f, true,
                Expr(E::HAPPY, 0.1f, 1.6f), Expr(E::HAPPY, 0.1f, 1.6f)));
    // The second variant passes null for the sound, so the same wave can also be shown silently.
    // In the first the eyes change at 0.5, the mouth at 0.8 and the sound follows at 1.0.
    Variants(CharacterIdle6WaveRHand, "CharacterIdle6WaveRHand",
             {Make("CharacterIdle6WaveRHand", 0.5f, characterIdle6WaveRHandClip, 1.0f, true,
                   Expr(E::HAPPY, 0.5f, 2.0f), Expr(E::HAPPY, 0.8f, 2.0f)),
              Make("CharacterIdle6WaveRHand", 0.5f, nullptr, 0.0f, true, Blink(0.4f, 0.6f),
                   Expr(E::PLEASED, 0.5f, 1.8f))});
    Single(CharacterIdle7Laugh1, "CharacterIdle7Laugh1",
           Make("CharacterIdle7Laugh1", 0.5f, idle7Laugh1Clip, 0.15f, true,
                Expr(E::HAPPY, 0.1f, 1.8f), Expr(E::HAPPY, 0.1f, 1.8f)));
    // Steps in order: eyes and mouth turn surprised at 0.1, the sound starts at 0.2, both relax at
    // 0.6, the eyes shut from 0.7 to 0.9 and the mouth is happy from 1.0 to 1.8. Moving one of
    // these times means checking the others.
    Single(CharacterIdle9Sneeze1, "CharacterIdle9Sneeze1",
           Make("CharacterIdle9Sneeze1", 0.5f, idle9Sneeze1Clip, 0.2f, true,
                Join(Expr(E::SURPRISED, 0.1f, 0.6f), Blink(0.7f, 0.9f)),
                Join(Expr(E::SURPRISED, 0.1f, 0.6f), Expr(E::HAPPY, 1.0f, 1.8f))));
    // The mouth changes shape three times, at 0.2, 1.4 and 2.6, with 0.2 of neutral between the
    // shapes, while the eyes hold one expression from 0.2 to 2.8.
    Single(CharacterIdle10Singing1, "CharacterIdle10Singing1",
           Make("CharacterIdle10Singing1", 0.5f, characterIdle10SingingClip, 0.0f, true,
                Expr(E::PLEASED, 0.2f, 2.8f),
                Join(Join(Expr(E::HAPPY, 0.2f, 1.2f), Expr(E::SURPRISED, 1.4f, 2.4f)),
                     Expr(E::HAPPY, 2.6f, 3.4f))));
    Single(CharacterIdle11Dangle1, "CharacterIdle11Dangle1",
           Make("CharacterIdle11Dangle1", 0.2f, characterIdle11DangleClip, 0.3f, true,
                Expr(E::HAPPY, 0.3f, 1.6f), Expr(E::PLEASED, 0.3f, 1.6f)));
    // Each variant has its own sound list, which keeps a face matched to its sound. The delay
    // equals the start of the main mouth expression (1.5, 1.5 and 1.4), so the two should be
    // changed together.
    Variants(CharacterIdle12Looking2, "CharacterIdle12Looking2",
             {Make("CharacterIdle12Looking2", 0.2f, characterIdle12Looking2Clip1, 1.5f, true,
                   Join(Blink(1.0f, 1.2f), Expr(E::SURPRISED, 1.5f, 2.5f)),
                   Expr(E::SURPRISED, 1.5f, 2.5f)),
              Make("CharacterIdle12Looking2", 0.2f, characterIdle12Looking2Clip2, 1.5f, true,
                   Blink(0.6f, 0.8f), Expr(E::PROUD, 1.5f, 2.6f)),
              Make("CharacterIdle12Looking2", 0.2f, characterIdle12Looking2Clip3, 1.4f, true,
                   Expr(E::SURPRISED, 1.4f, 2.2f), Expr(E::PLEASED, 1.4f, 2.4f))});
    // The delays differ widely, 1.4, 0.4 and 0.3, but each again equals the start of its variant's
    // mouth expression.
    Variants(CharacterIdle13Looking3, "CharacterIdle13Looking3",
             {Make("CharacterIdle13Looking3", 0.2f, characterIdle13Looking3Clip1, 1.4f, true,
                   Blink(0.7f, 0.9f), Expr(E::PLEASED, 1.4f, 2.4f)),
              Make("CharacterIdle13Looking3", 0.2f, characterIdle13Looking3Clip2, 0.4f, true,
                   Expr(E::SURPRISED, 0.4f, 1.4f), Expr(E::SURPRISED, 0.4f, 1.4f)),
              Make("CharacterIdle13Looking3", 0.2f, characterIdle13Looking3Clip3, 0.3f, true,
                   Expr(E::HAPPY, 0.3f, 1.5f), Expr(E::HAPPY, 0.3f, 1.5f))});
    // The tiger's eye track lists its blink last although it comes first: steps are due by time.
    Single(CharacterIdle14Tiger, "CharacterIdle14Tiger",
           Make("CharacterIdle14Tiger", 0.2f, characterIdle14TigerClip, 1.0f, true,
                Join(Expr(E::HAPPY, 0.7f, 1.9f), Blink(0.2f, 0.6f)),
                Join(Expr(E::PLEASED, 0.1f, 0.8f), Expr(E::PROUD, 1.0f, 2.0f))));
    // The eyes turn proud at 0.5, ahead of the mouth, which waits for the sound at 1.3; both relax
    // at 2.4.
    Single(CharacterIdle15Boxing, "CharacterIdle15Boxing",
           Make("CharacterIdle15Boxing", 0.2f, characterIdle15BoxingClip, 1.3f, true,
                Expr(E::PROUD, 0.5f, 2.4f), Expr(E::PROUD, 1.3f, 2.4f)));

    // Reactions to an edited body part.
    Single(PoseChestReaction, "PoseChestReaction",
           Make("PoseChestReaction", 0.5f, poseChestReactionClip, 0.5f, true,
                Expr(E::HAPPY, 0.5f, 1.6f), Expr(E::HAPPY, 0.5f, 1.6f)));
    // The mouth passes from surprised to pleased by way of neutral: surprised ends at 1.0 and
    // pleased starts at 1.1. The eyes take only the first expression.
    Single(PoseChestReaction2, "PoseChestReaction2",
           Make("PoseChestReaction2", 0.2f, poseChestReaction2Clip, 0.2f, true,
                Expr(E::SURPRISED, 0.2f, 1.0f),
                Join(Expr(E::SURPRISED, 0.2f, 1.0f), Expr(E::PLEASED, 1.1f, 1.9f))));
    Single(PoseLeftArmReaction, "PoseLeftArmReaction",
           Make("PoseLeftArmReaction", 0.5f, poseLeftArmReactionClip, 0.7f, true,
                Expr(E::PROUD, 0.7f, 1.9f), Expr(E::PROUD, 0.7f, 1.9f)));
    Single(PoseLeftArmReaction2, "PoseLeftArmReaction2",
           Make("PoseLeftArmReaction2", 0.5f, poseLeftArmReaction2Clip, 1.1f, true,
                Expr(E::HAPPY, 1.1f, 2.2f), Expr(E::HAPPY, 1.1f, 2.2f)));
    Single(PoseRightArmReaction, "PoseRightArmReaction",
           Make("PoseRightArmReaction", 0.5f, poseRightArmReactionClip, 0.7f, true,
                Expr(E::PROUD, 0.7f, 1.9f), Expr(E::PLEASED, 0.7f, 1.9f)));
    Single(PoseRightArmReaction2, "PoseRightArmReaction2",
           Make("PoseRightArmReaction2", 0.5f, poseRightArmReaction2Clip, 1.2f, true,
                Expr(E::HAPPY, 1.2f, 2.3f), Expr(E::HAPPY, 1.2f, 2.3f)));
    // The clip name has a trailing 1 that the field and registry key lack, so the key cannot be
    // used as the clip name here; read it from anim3D. Both variants use the same sound list.
    Variants(PoseArmsReaction, "PoseArmsReaction",
             {Make("PoseArmsReaction1", 0.5f, poseArmsReactionClip, 0.9f, true,
                   Expr(E::HAPPY, 0.9f, 2.0f), Expr(E::HAPPY, 0.9f, 2.0f)),
              Make("PoseArmsReaction1", 0.5f, poseArmsReactionClip, 0.9f, true,
                   Join(Blink(0.5f, 0.7f), Expr(E::PLEASED, 0.9f, 2.0f)),
                   Expr(E::PLEASED, 0.9f, 2.0f))});
    Variants(PoseLeftLegReaction, "PoseLeftLegReaction",
             {Make("PoseLeftLegReaction", 0.5f, poseLeftLegReactionClip1, 0.5f, true,
                   Expr(E::SURPRISED, 0.5f, 1.4f), Expr(E::SURPRISED, 0.5f, 1.4f)),
              Make("PoseLeftLegReaction", 0.5f, poseLeftLegReactionClip2, 0.6f, true,
                   Expr(E::HAPPY, 0.6f, 1.6f), Expr(E::PLEASED, 0.6f, 1.6f))});
    Single(PoseRightLegReaction, "PoseRightLegReaction",
           Make("PoseRightLegReaction", 0.5f, poseRightLegReactionClip, 0.8f, true,
                Expr(E::SURPRISED, 0.8f, 1.6f), Expr(E::HAPPY, 0.8f, 1.8f)));
    // No sound, so the delay of 0 has no effect; the reaction consists of the clip and the face
    // alone.
    Single(PoseLegsReaction, "PoseLegsReaction",
           Make("PoseLegsReaction", 0.5f, nullptr, 0.0f, true, Expr(E::HAPPY, 0.5f, 1.5f),
                Expr(E::PLEASED, 0.5f, 1.5f)));
    // The blink ends at 0.4, just ahead of the happy look and the sound at 0.45. Its steps would
    // otherwise overlap with the HAPPY step, since both are in the eye track.
    Single(PoseHeadReaction, "PoseHeadReaction",
           Make("PoseHeadReaction", 0.5f, poseHeadReactionClip, 0.45f, true,
                Join(Blink(0.2f, 0.4f), Expr(E::HAPPY, 0.45f, 1.5f)), Expr(E::HAPPY, 0.45f, 1.5f)));
    Single(PoseHeadReaction2, "PoseHeadReaction2",
           Make("PoseHeadReaction2", 0.2f, poseHeadReaction2Clip, 1.9f, true,
                Join(Blink(0.8f, 1.0f), Expr(E::PROUD, 1.9f, 3.0f)), Expr(E::PROUD, 1.9f, 3.0f)));
    // The variants swap eyes and mouth: proud eyes with a happy mouth, then the reverse, each with
    // its own sound list.
    Variants(PoseReactionRunDMC, "PoseReactionRunDMC",
             {Make("PoseReactionRunDMC", 0.5f, poseReactionRunDMCClip1, 1.0f, true,
                   Expr(E::PROUD, 1.0f, 3.0f), Expr(E::HAPPY, 1.0f, 3.0f)),
              Make("PoseReactionRunDMC", 0.5f, poseReactionRunDMCClip2, 1.0f, true,
                   Expr(E::HAPPY, 1.0f, 3.0f), Expr(E::PROUD, 1.0f, 3.0f))});
    Single(PoseReactionApplause, "PoseReactionApplause",
           Make("PoseReactionApplause", 0.5f, nullptr, 0.0f, true, Expr(E::HAPPY, 0.3f, 2.0f),
                Expr(E::HAPPY, 0.3f, 2.0f)));

    // Reactions after a spin.
    Variants(RotateReactionSmall1, "RotateReactionSmall1",
             {Make("RotateReactionSmall1", 0.4f, rotateReactionSmall1Clip1, 0.35f, true,
                   Expr(E::SURPRISED, 0.35f, 1.2f), Expr(E::SURPRISED, 0.35f, 1.2f)),
              Make("RotateReactionSmall1", 0.4f, rotateReactionSmall1Clip2, 0.3f, true,
                   Expr(E::DISAPPOINTED, 0.3f, 1.2f), Expr(E::DISAPPOINTED, 0.3f, 1.2f)),
              Make("RotateReactionSmall1", 0.4f, nullptr, 0.0f, true, Blink(0.4f, 0.6f),
                   Expr(E::PLEASED, 0.4f, 1.2f))});
    // The sound list and the mood belong together in each variant: the first is surprised eyes
    // with a happy mouth, the second disappointed throughout.
    Variants(RotateReactionSmall2, "RotateReactionSmall2",
             {Make("RotateReactionSmall2", 0.4f, rotateReactionSmall2Clip1, 0.8f, true,
                   Expr(E::SURPRISED, 0.8f, 1.6f), Expr(E::HAPPY, 0.8f, 1.8f)),
              Make("RotateReactionSmall2", 0.4f, rotateReactionSmall2Clip2, 0.7f, true,
                   Expr(E::DISAPPOINTED, 0.7f, 1.6f), Expr(E::DISAPPOINTED, 0.7f, 1.6f))});
    // Stored as a list although it has a single variant, because the field is a PoseSetList.
    // Callers index it like the other spin reactions, and more variants can be added without
    // changing the field's type.
    Variants(
        RotateReactionSmall3, "RotateReactionSmall3",
        {Make("RotateReactionSmall3", 0.2f, rotateReactionSmall3Clip, 1.8f, true,
              Join(Blink(0.6f, 0.8f), Expr(E::HAPPY, 1.8f, 2.8f)), Expr(E::HAPPY, 1.8f, 2.8f))});
    // The fade belongs to the variant, not the clip: the first blends over 0.4 and the others over
    // 0.5, though all three name the same clip.
    Variants(RotateReactionBig1, "RotateReactionBig1",
             {Make("RotateReactionBig1", 0.4f, rotateReactionBig1Clip1, 0.2f, true,
                   Expr(E::SURPRISED, 0.2f, 1.4f), Expr(E::SURPRISED, 0.2f, 1.4f)),
              Make("RotateReactionBig1", 0.5f, rotateReactionBig1Clip2, 0.2f, true,
                   Expr(E::DISAPPOINTED, 0.2f, 1.6f), Expr(E::DISAPPOINTED, 0.2f, 1.6f)),
              Make("RotateReactionBig1", 0.5f, rotateReactionBig1Clip3, 0.2f, true,
                   Expr(E::HAPPY, 0.2f, 1.4f), Expr(E::PROUD, 0.2f, 1.4f))});
    Variants(RotateReactionBig2, "RotateReactionBig2",
             {Make("RotateReactionBig2", 0.4f, rotateReactionBig2Clip1, 0.6f, true,
                   Expr(E::SURPRISED, 0.6f, 1.6f), Expr(E::SURPRISED, 0.6f, 1.6f)),
              Make("RotateReactionBig2", 0.4f, rotateReactionBig2Clip2, 0.5f, true,
                   Expr(E::DISAPPOINTED, 0.5f, 1.8f), Expr(E::DISAPPOINTED, 0.5f, 1.8f))});

    // Farewells and arrivals with the box: their sounds are effects, not voices.
    Single(Ending_Hand, "Ending_Hand",
           Make("Ending_Hand", 0.2f, boxEndingHandClip, 0.0f, false, Expr(E::HAPPY, 0.3f, 1.5f),
                Expr(E::PLEASED, 0.3f, 1.5f)));
    Single(Ending_DoubleHandWave, "Ending_DoubleHandWave",
           Make("Ending_DoubleHandWave", 0.2f, boxEndingDoubleHandWaveClip, 0.0f, false,
                Expr(E::HAPPY, 0.2f, 2.0f), Expr(E::HAPPY, 0.2f, 2.0f)));
    Single(Ending_Salute, "Ending_Salute",
           Make("Ending_Salute", 0.2f, boxEndingSaluteClip, 0.0f, false, Expr(E::PROUD, 0.3f, 1.8f),
                Expr(E::PROUD, 0.3f, 1.8f)));
    // The mouth stays disappointed from 0.5 to 4.0, while the eyes relax at 2.8 and turn surprised
    // from 3.3. Both tracks end at 4.0.
    Single(Ending_SadWave, "Ending_SadWave",
           Make("Ending_SadWave", 0.2f, boxEndingSadWaveClip, 0.0f, false,
                Join(Expr(E::DISAPPOINTED, 1.0f, 2.8f), Expr(E::SURPRISED, 3.3f, 4.0f)),
                Expr(E::DISAPPOINTED, 0.5f, 4.0f)));
    // The eyes only blink here; the pleased look from 0.3 to 1.8 is carried by the mouth.
    Single(Ending_HandWave, "Ending_HandWave",
           Make("Ending_HandWave", 0.2f, boxEndingHandWaveClip, 0.0f, false, Blink(0.4f, 0.6f),
                Expr(E::PLEASED, 0.3f, 1.8f)));
    Single(Ending_GrumpyHand, "Ending_GrumpyHand",
           Make("Ending_GrumpyHand", 0.2f, boxEndingGrumpyHandClip, 0.0f, false,
                Expr(E::DISAPPOINTED, 0.2f, 1.8f), Expr(E::DISAPPOINTED, 0.2f, 1.8f)));
    // This set and the other box arrivals below have no expression tracks, so their four
    // expression arrays stay empty and code that reads them must cope with zero steps.
    Single(Intro_BowHandLap, "Intro_BowHandLap",
           Make("Intro_BowHandLap", 0.2f, boxIntroBowHandLapClip, 0.0f, false));
    Single(Intro_Namaste, "Intro_Namaste",
           Make("Intro_Namaste", 0.2f, boxIntroNamasteClip, 0.0f, false));
    Single(Intro_BowHandSide, "Intro_BowHandSide",
           Make("Intro_BowHandSide", 0.2f, boxIntroBowHandSideClip, 0.0f, false));
    Single(Intro_StretchLegs, "Intro_StretchLegs",
           Make("Intro_StretchLegs", 0.2f, boxIntroStretchLegsClip, 0.0f, false));
    Single(Intro_StretchBody, "Intro_StretchBody",
           Make("Intro_StretchBody", 0.2f, boxIntroStretchBodyClip, 0.0f, false));
    Single(Intro_StretchArms, "Intro_StretchArms",
           Make("Intro_StretchArms", 0.2f, boxIntroStretchArmsClip, 0.0f, false));
    Single(Intro_WaveHand, "Intro_WaveHand",
           Make("Intro_WaveHand", 0.2f, boxIntroWaveHandClip, 0.0f, false));
    // AnimateBox::currAnim starts as "Box_Intro_WaveFinger", this clip's name with the "Box_"
    // prefix, so renaming the clip here means changing that default and the box's own clip too.
    Single(Intro_WaveFinger, "Intro_WaveFinger",
           Make("Intro_WaveFinger", 0.2f, boxIntroWaveFingerClip, 0.0f, false));
}

}  // namespace tiko
