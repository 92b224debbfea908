/*
 * Holds the animation clip names as lists that are built once, on first use, and handed out by
 * reference. The box list is derived from the arrival and farewell lists, and the menu list takes
 * two of its names from single-name accessors, so a change to the source carries over. The arrival
 * and farewell names are also written out in the body list, which is the one the character rigs
 * load from, so those two copies have to be kept in step by hand. A joined list of everything is
 * put together afresh on each call.
 */
#include "src/content/ClipCatalogue.h"

namespace tiko::content {

// BuildCharacter and BuildLowCharacter load exactly this list into the rig's Animation when
// loadClips is set, so a character clip missing here is not loaded by them.
const std::vector<std::string>& ClipCatalogue::BodyClips() {
    static const std::vector<std::string> names = {
        // Zoom poses: start, hold, stop and the little idles while held.
        "PoseChestStart",
        "PoseChestLoop",
        "PoseChestStop",
        "PoseChestLoop2",
        "PoseLeftArmStart",
        "PoseLeftArmLoop",
        "PoseLeftArmStop",
        "PoseLeftArmLoop2",
        "PoseLeftArmLoop3",
        "PoseLeftArmLoop4",
        "PoseRightArmStart",
        "PoseRightArmLoop",
        "PoseRightArmStop",
        "PoseRightArmLoop2",
        "PoseRightArmLoop3",
        "PoseRightArmLoop4",
        "PoseHeadStart",
        "PoseHeadLoop",
        "PoseHeadStop",
        "PoseHeadLoop2",
        "PoseHeadLoop3",
        "PoseHeadLoop4",
        "PoseHeadLoop5",
        "PoseHeadLoop6",
        "PoseLegsStart",
        "PoseLegsLoop",
        "PoseLegsStop",
        "PoseLegsLoop2",
        "PoseLegsLoop3",
        // Held while painting.
        "PoseHeadFreeze",
        "PoseChestFreeze",
        "PoseLeftArmFreeze",
        "PoseRightArmFreeze",
        "PoseLegsFreeze",
        // Idles and the tutorial.
        "Standby",
        "Intro4_Falling",
        "Intro5_Falling",
        "Intro_Pointing1",
        "Intro_Pointing2",
        "Intro_Pointing3",
        "CharacterIdle1Looking",
        "CharacterIdle2Scratch",
        "CharacterIdle3Breathing1",
        "CharacterIdle4LegScratch",
        "CharacterIdle5Giggle",
        "CharacterIdle6WaveRHand",
        "CharacterIdle7Laugh1",
        "CharacterIdle8Breathing2",
        "CharacterIdle9Sneeze1",
        "CharacterIdle10Singing1",
        "CharacterIdle11Dangle1",
        "CharacterIdle12Looking2",
        "CharacterIdle13Looking3",
        "CharacterIdle14Tiger",
        "CharacterIdle15Boxing",
        // Reactions to an edited body part.
        "PoseChestReaction",
        "PoseChestReaction2",
        "PoseLeftArmReaction",
        "PoseLeftArmReaction2",
        "PoseRightArmReaction",
        "PoseRightArmReaction2",
        "PoseArmsReaction1",
        "PoseLeftLegReaction",
        "PoseRightLegReaction",
        "PoseLegsReaction",
        "PoseHeadReaction",
        "PoseHeadReaction2",
        "PoseReactionRunDMC",
        "PoseReactionApplause",
        // Spinning and the reactions after it.
        "Rotate1Start",
        "Rotate1Loop",
        "Rotate2Start",
        "Rotate2Loop",
        "Rotate3Start",
        "Rotate3Loop",
        "RotateReactionSmall1",
        "RotateReactionSmall2",
        "RotateReactionSmall3",
        "RotateReactionBig1",
        "RotateReactionBig2",
        // With the box.
        "Intro_BowHandLap",
        "Intro_BowHandSide",
        "Intro_Namaste",
        "Intro_StretchArms",
        "Intro_StretchBody",
        "Intro_StretchLegs",
        "Intro_WaveFinger",
        "Intro_WaveHand",
        "Ending_DoubleHandWave",
        "Ending_GrumpyHand",
        "Ending_Hand",
        "Ending_HandWave",
        "Ending_SadWave",
        "Ending_Salute",
    };
    return names;
}

// Each name must stand in BodyClips too, because the rig plays it beside the box clip of the same
// name. The "Intro_" prefix alone does not decide membership: Intro_Pointing1 to Intro_Pointing3
// are body clips without a box counterpart.
const std::vector<std::string>& ClipCatalogue::IntroClips() {
    static const std::vector<std::string> names = {
        "Intro_BowHandLap",  "Intro_BowHandSide", "Intro_Namaste",    "Intro_StretchArms",
        "Intro_StretchBody", "Intro_StretchLegs", "Intro_WaveFinger", "Intro_WaveHand",
    };
    return names;
}

// As with the arrivals, a name added here needs an entry in BodyClips and brings a "Box_" name
// into BoxClips, so a box clip must exist for it.
const std::vector<std::string>& ClipCatalogue::EndingClips() {
    static const std::vector<std::string> names = {
        "Ending_DoubleHandWave", "Ending_GrumpyHand", "Ending_Hand",
        "Ending_HandWave",       "Ending_SadWave",    "Ending_Salute",
    };
    return names;
}

const std::vector<std::string>& ClipCatalogue::BoxClips() {
    // Arrivals come first, then farewells: 8 + 6 = 14 names, from "Box_Intro_BowHandLap" to
    // "Box_Ending_Salute". ClipViewer cuts the four characters of "Box_" off again to find the
    // character's clip.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& n : IntroClips()) out.push_back("Box_" + n);
        for (const auto& n : EndingClips()) out.push_back("Box_" + n);
        return out;
    }();
    return names;
}

const std::string& ClipCatalogue::MenuControlsClip() {
    static const std::string name = "startMenuControlsIn";
    return name;
}

const std::string& ClipCatalogue::PlayButtonClip() {
    static const std::string name = "playButtonPulse";
    return name;
}

const std::vector<std::string>& ClipCatalogue::MenuClips() {
    // The two accessors are called here so that the list and the single names cannot drift apart.
    static const std::vector<std::string> names = {"cameraStartSlideDown", "cameraStartIdle",
                                                   MenuControlsClip(), PlayButtonClip()};
    return names;
}

std::vector<std::string> ClipCatalogue::AllClips() {
    // Starts from a copy, so the shared list stays untouched. IntroClips and EndingClips are not
    // appended, since BodyClips already holds their names and they would appear twice.
    std::vector<std::string> out = BodyClips();
    out.insert(out.end(), BoxClips().begin(), BoxClips().end());
    out.insert(out.end(), MenuClips().begin(), MenuClips().end());
    return out;
}

}  // namespace tiko::content
