#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "src/animation/Animations3DClass.h"
#include "src/animation/SoundList.h"

namespace tiko {

// Builds the process-wide catalogue of pose sets each time it is created (editor and start menu).
// A field is one set or an array of variants of the same clip. The sound lists are the scene's;
// each set refers to the very list, so sounds filled in after creation still play.
class Animation3D : public engine::Behaviour {
  public:
    Animation3D();

    // ---- Sound slots, filled by the scene ----
    SoundListPtr idle5GiggleClip, idle9Sneeze1Clip, idle8Breathing2Clip, idle7Laugh1Clip,
        poseArmsReactionClip, characterIdle10SingingClip, characterIdle11DangleClip,
        poseHeadReactionClip, poseHeadReaction2Clip, poseChestReactionClip, poseChestReaction2Clip,
        poseLeftLegReactionClip1, poseLeftLegReactionClip2, poseRightLegReactionClip,
        characterIdle4LegScratchClip, poseReactionRunDMCClip1, poseReactionRunDMCClip2,
        characterIdle2ScratchClip, characterIdle6WaveRHandClip, poseLeftArmReactionClip,
        poseLeftArmReaction2Clip, poseRightArmReactionClip, poseRightArmReaction2Clip,
        rotateReactionSmall1Clip1, rotateReactionSmall1Clip2, rotateReactionSmall2Clip1,
        rotateReactionSmall2Clip2, rotateReactionSmall3Clip, rotateReactionBig1Clip1,
        rotateReactionBig1Clip2, rotateReactionBig1Clip3, rotateReactionBig2Clip1,
        rotateReactionBig2Clip2, characterIdle12Looking2Clip1, characterIdle12Looking2Clip2,
        characterIdle12Looking2Clip3, characterIdle13Looking3Clip1, characterIdle13Looking3Clip2,
        characterIdle13Looking3Clip3, boxEndingHandClip, boxEndingDoubleHandWaveClip,
        boxEndingSaluteClip, boxEndingSadWaveClip, boxEndingHandWaveClip, boxEndingGrumpyHandClip,
        boxIntroBowHandLapClip, boxIntroNamasteClip, boxIntroBowHandSideClip,
        boxIntroStretchLegsClip, boxIntroStretchBodyClip, boxIntroStretchArmsClip,
        boxIntroWaveHandClip, boxIntroWaveFingerClip, characterIdle14TigerClip,
        characterIdle15BoxingClip;

    // ---- The catalogue (shared) ----
    // Body-part poses.
    static inline PoseSet PoseChestStart, PoseChestLoop, PoseChestStop, PoseLeftArmStart,
        PoseLeftArmLoop, PoseLeftArmStop, PoseRightArmStart, PoseRightArmLoop, PoseRightArmStop,
        PoseHeadStart, PoseHeadLoop, PoseHeadStop, PoseLegsStart, PoseLegsLoop, PoseLegsStop,
        PoseHeadLoop2, PoseHeadLoop3, PoseHeadLoop4, PoseHeadLoop5, PoseHeadLoop6, PoseChestLoop2,
        PoseLeftArmLoop2, PoseLeftArmLoop3, PoseLeftArmLoop4, PoseRightArmLoop2, PoseRightArmLoop3,
        PoseRightArmLoop4, PoseLegsLoop2, PoseLegsLoop3;
    // Idles, the tutorial and the reactions.
    static inline PoseSetList Standby, Intro4_Falling, Intro5_Falling, Intro_Pointing1,
        Intro_Pointing2, Intro_Pointing3, CharacterIdle3Breathing1, CharacterIdle1Looking,
        CharacterIdle2Scratch, CharacterIdle6WaveRHand, CharacterIdle12Looking2,
        CharacterIdle13Looking3, PoseArmsReaction, PoseLeftLegReaction, PoseReactionRunDMC,
        RotateReactionSmall1, RotateReactionSmall2, RotateReactionSmall3, RotateReactionBig1,
        RotateReactionBig2;
    static inline PoseSet CharacterIdle8Breathing2, CharacterIdle4LegScratch, CharacterIdle5Giggle,
        CharacterIdle7Laugh1, CharacterIdle9Sneeze1, CharacterIdle10Singing1,
        CharacterIdle11Dangle1, CharacterIdle14Tiger, CharacterIdle15Boxing, PoseChestReaction,
        PoseChestReaction2, PoseLeftArmReaction, PoseLeftArmReaction2, PoseRightArmReaction,
        PoseRightArmReaction2, PoseRightLegReaction, PoseLegsReaction, PoseHeadReaction,
        PoseHeadReaction2, PoseReactionApplause;
    // With the box.
    static inline PoseSet Ending_Hand, Ending_DoubleHandWave, Ending_Salute, Ending_SadWave,
        Ending_HandWave, Ending_GrumpyHand, Intro_BowHandLap, Intro_Namaste, Intro_BowHandSide,
        Intro_StretchLegs, Intro_StretchBody, Intro_StretchArms, Intro_WaveHand, Intro_WaveFinger;

    // Every field by its name, a single set as a list of one; empty before the first build.
    static const std::map<std::string, PoseSetList, std::less<>>& Catalogue();
    // A set of a field (index 0 for a single set), or null.
    static PoseSet Find(std::string_view field, size_t index = 0);
    static void ClearCatalogue();

    void Awake() override;

    // An element of audioClips; the catalogue never fills it.
    std::shared_ptr<engine::AudioClip> GetAudioClip(const Animations3DClass& set) const;

  private:
    void BuildCatalogue();
};

}  // namespace tiko
