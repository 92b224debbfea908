/*
 * Checks which idles, poses, reactions and face clips the character picks for each game state,
 * body part and set of face parts. The choices are random, so the fixture's draw helpers repeat
 * them many times and gather the names in sets, which the tests hold against the lists below.
 * Tests steer the character by writing its timers and flags and the static state in Game before
 * they draw. Results come back through animControl, the rig's animation, the face sprites and the
 * log.
 */
#include <set>

#include "src/shared/Game.h"
#include "tests/animation_game/EditorCharacter.h"

namespace tiko::testing {
namespace {

using Names = std::set<std::string>;

// Expected whenever isTutorial is set, whatever the zoom or menu.
const Names kPointing{"Intro_Pointing1", "Intro_Pointing2", "Intro_Pointing3"};
// Expected in the plain editing state, with no menu open and the tutorial over.
const Names kIdles{"CharacterIdle1Looking",   "CharacterIdle2Scratch",   "CharacterIdle5Giggle",
                   "CharacterIdle6WaveRHand", "CharacterIdle7Laugh1",    "CharacterIdle9Sneeze1",
                   "CharacterIdle10Singing1", "CharacterIdle11Dangle1",  "CharacterIdle4LegScratch",
                   "CharacterIdle12Looking2", "CharacterIdle13Looking3", "CharacterIdle14Tiger",
                   "CharacterIdle15Boxing"};
// The list above without Giggle, Laugh, Sneeze and Tiger: 13 names less 4 leaves 9. Singing stays
// in.
const Names kIdlesNoMouth{
    "CharacterIdle1Looking",    "CharacterIdle2Scratch",   "CharacterIdle6WaveRHand",
    "CharacterIdle4LegScratch", "CharacterIdle10Singing1", "CharacterIdle11Dangle1",
    "CharacterIdle12Looking2",  "CharacterIdle13Looking3", "CharacterIdle15Boxing"};
// Whole-body reactions that may answer an edit to any of the six parts, so tests sort them out
// before comparing a part's own clips.
const Names kFull{"PoseReactionRunDMC", "PoseReactionApplause"};

class CharacterAnimationTest : public EditorCharacter {
  protected:
    // The extra frame lets the components run once before a test changes their timers or flags.
    void LoadQuiet(bool eyes = true, bool mouth = true) {
        SceneOptions options;
        options.withEyes = eyes;
        options.withMouth = mouth;
        Load(options);
        Step();
    }

    // Lets the idle timer run out `draws` times and names the sets that were played.
    Names DrawIdles(int draws) {
        Names seen;
        for (int i = 0; i < draws; ++i) {
            // A hundred seconds is far beyond the waits of 3 to 5 s, so the very next frame draws
            // an idle.
            charAnim->timeSinceLastIdle = 100.0f;
            // Cleared on each round so that a reaction still marked as playing can't hold the idle
            // back.
            charAnim->playingReaction = false;
            Step();
            seen.insert(animControl->GetCurrent3DAnimation());
        }
        return seen;
    }

    // Outcome of many draws: the distinct clips chosen, and how many draws chose nothing.
    struct Reactions {
        Names sets;
        int none = 0;
    };
    Reactions DrawReactions(const std::string& part, int draws) {
        Reactions r;
        for (int i = 0; i < draws; ++i) {
            // Emptied before each draw, so a null afterwards means this draw chose nothing and a
            // clip can't be left over from the last one.
            animControl->currAnim3D = nullptr;
            charAnim->PlayReaction(part);
            if (animControl->currAnim3D)
                r.sets.insert(animControl->currAnim3D->anim3D);
            else
                ++r.none;
        }
        return r;
    }
};

TEST_F(CharacterAnimationTest, TheFirstIdleAfterTheArrivalPointsTheWayIn) {
    SceneOptions options;
    options.earlierLaunches = 7;
    Load(options);
    ASSERT_FALSE(charAnim->isFrozen);
    EXPECT_EQ(animControl->GetCurrent3DAnimation(), "CharacterIdle3Breathing1");
    // Five seconds of breathing, then an idle.
    int frames = 0;
    while (!charAnim->playingIdleAnim && frames++ < 600) Step();
    // The wait may last from 270 to 330 frames. The loop's limit of 600 frames, 10 s, keeps a
    // character that never idles from hanging the test.
    EXPECT_NEAR(frames * kDt, 5.0f, 0.5f);
    EXPECT_TRUE(kPointing.count(animControl->GetCurrent3DAnimation()))
        << animControl->GetCurrent3DAnimation();
}

TEST_F(CharacterAnimationTest, IdleListsFollowTheTutorialTheZoomAndTheMenu) {
    LoadQuiet();
    struct Case {
        bool tutorial;
        GameState state;
        MenuState menu;
        Names allowed;
    };
    // The first two rows differ in zoom and menu yet share one list, because the tutorial takes
    // precedence over both.
    const Case cases[] = {
        {true, GameState::EditCharacter, MenuState::None, kPointing},
        {true, GameState::ZoomedInLegs, MenuState::Stamps, kPointing},
        {false, GameState::EditCharacter, MenuState::None, kIdles},
        {false, GameState::ZoomedInHead, MenuState::Paint, {"Standby"}},
        {false, GameState::ZoomedInHead, MenuState::Faceparts, {"Standby"}},
        {false,
         GameState::ZoomedInLeftArm,
         MenuState::Stamps,
         {"PoseLeftArmLoop2", "PoseLeftArmLoop3", "PoseLeftArmLoop4"}},
        {false, GameState::ZoomedInLegs, MenuState::None, {"PoseLegsLoop2", "PoseLegsLoop3"}},
        // Painting anything but the head holds the character still.
        {false, GameState::ZoomedInBody, MenuState::Paint, {"none"}},
    };
    for (const Case& c : cases) {
        charAnim->isTutorial = c.tutorial;
        Game::gameState = c.state;
        Game::menuState = c.menu;
        // Without this, a case that plays nothing would show the previous case's clip instead of
        // "none".
        animControl->currAnim3D = nullptr;
        Names seen = DrawIdles(60);
        for (const std::string& name : seen)
            EXPECT_TRUE(c.allowed.count(name))
                << name << " in state " << CharacterAnimation::StateName(c.state);
        // Asks for two different names where the list has that many, and for one where it has a
        // single entry: min(2, 13) is 2, min(2, 1) is 1.
        EXPECT_GE(seen.size(), std::min<size_t>(2, c.allowed.size()))
            << CharacterAnimation::StateName(c.state);
    }
}

TEST_F(CharacterAnimationTest, PosesStartAndStopPerZoomState) {
    LoadQuiet();
    struct Case {
        GameState state;
        const char* start;
        const char* stop;
    };
    const Case cases[] = {
        {GameState::ZoomedInHead, "PoseHeadStart", "PoseHeadStop"},
        {GameState::ZoomedInBody, "PoseChestStart", "PoseChestStop"},
        {GameState::ZoomedInLeftArm, "PoseLeftArmStart", "PoseLeftArmStop"},
        {GameState::ZoomedInRightArm, "PoseRightArmStart", "PoseRightArmStop"},
        {GameState::ZoomedInLegs, "PoseLegsLoop",
         "PoseLegsStop"},  // the legs go straight to their hold
    };
    auto* rigAnim = rig->GetComponent<engine::Animation>();
    for (const Case& c : cases) {
        Game::gameState = c.state;
        // Any value but zero would do; it makes the reset checked below visible.
        charAnim->timeSinceLastIdle = 2.0f;
        charAnim->PlayCharacterPose();
        EXPECT_EQ(animControl->GetCurrent3DAnimation(), c.start);
        EXPECT_EQ(charAnim->timeSinceLastIdle, 0.0f);
        // The next wait is drawn anew with each pose, from 3 to 5 with both ends allowed.
        EXPECT_GE(charAnim->timeUntilNextIdle, 3);
        EXPECT_LE(charAnim->timeUntilNextIdle, 5);
        // animControl names the clip at once, but the rig is checked only after a frame has run.
        Step();
        EXPECT_TRUE(rigAnim->IsPlaying(c.start));
        // The state has already gone back by the time the pose is stopped, so the zoom being left
        // is passed in and not read from Game.
        Game::gameState = GameState::EditCharacter;
        charAnim->StopCharacterPose(c.state);
        EXPECT_EQ(animControl->GetCurrent3DAnimation(), c.stop);
    }
    charAnim->PlayCharacterPose();
    EXPECT_TRUE(Logged("No pose start animation found for EditCharacter"));
    charAnim->StopCharacterPose(GameState::EditCharacter);
    // EditCharacter has no pose to start or stop, so the clip from the last case, the legs, is
    // still the current one.
    EXPECT_EQ(animControl->GetCurrent3DAnimation(), "PoseLegsStop");
}

TEST_F(CharacterAnimationTest, EachEditedBodyPartGetsItsOwnReactionOrSometimesTheFullOne) {
    LoadQuiet();
    struct Case {
        const char* part;
        Names own;
    };
    const Case cases[] = {
        {"Head", {"PoseHeadReaction", "PoseHeadReaction2"}},
        {"Body", {"PoseChestReaction", "PoseChestReaction2"}},
        {"ArmL", {"PoseLeftArmReaction", "PoseLeftArmReaction2", "PoseArmsReaction1"}},
        {"ArmR", {"PoseRightArmReaction", "PoseRightArmReaction2", "PoseArmsReaction1"}},
        {"LegL", {"PoseLeftLegReaction", "CharacterIdle4LegScratch"}},
        {"LegR", {"PoseRightLegReaction", "CharacterIdle4LegScratch"}},
    };
    for (const Case& c : cases) {
        logs().clear();
        Reactions r = DrawReactions(c.part, 300);
        Names fullSeen, ownSeen;
        // Splits the draws into the shared full reactions and the part's own clips.
        for (const std::string& name : r.sets)
            (kFull.count(name) ? fullSeen : ownSeen).insert(name);
        // Equality works both ways: no foreign clip may appear, and each of the part's own clips
        // has to come up within the 300 draws.
        EXPECT_EQ(ownSeen, c.own) << c.part;
        EXPECT_FALSE(fullSeen.empty()) << c.part;
        // About 14 in 100 draws give no reaction and say so.
        EXPECT_EQ(r.none, LogCount("No reaction")) << c.part;
        // At 14 in 100, 300 draws give about 42 without a reaction, so the limits leave wide room
        // on both sides.
        EXPECT_GT(r.none, 20) << c.part;
        EXPECT_LT(r.none, 70) << c.part;
    }

    logs().clear();
    // The part "None" never sets a clip, yet only some of its draws log "No reaction"; hence the
    // looser check on the log.
    Reactions none = DrawReactions("None", 200);
    EXPECT_TRUE(none.sets.empty());
    EXPECT_EQ(none.none, 200);
    EXPECT_GT(LogCount("No reaction"), 10);
    // After "No reaction" the next frame starts an idle at once.
    charAnim->timeUntilNextIdle = 4;
    logs().clear();
    while (!Logged("No reaction")) DrawReactions("None", 1);
    // Five is past the wait of 4 set above, so the idle timer has already run out.
    EXPECT_EQ(charAnim->timeSinceLastIdle, 5.0f);
}

TEST_F(CharacterAnimationTest, WithoutEyesTheChestAndLegReactionsNarrow) {
    LoadQuiet(false, true);
    Reactions body = DrawReactions("Body", 300);
    Reactions leg = DrawReactions("LegL", 300);
    // Compared with the full table, PoseChestReaction drops out here, and PoseLeftLegReaction does
    // so for the leg below.
    for (const std::string& name : body.sets)
        EXPECT_TRUE(name == "PoseChestReaction2" || kFull.count(name)) << name;
    for (const std::string& name : leg.sets)
        EXPECT_TRUE(name == "CharacterIdle4LegScratch" || kFull.count(name)) << name;
}

TEST_F(CharacterAnimationTest, WithoutAMouthNothingGigglesLaughsSneezesOrRoars) {
    LoadQuiet(true, false);
    charAnim->isTutorial = false;
    Names seen = DrawIdles(200);
    for (const std::string& name : seen) EXPECT_TRUE(kIdlesNoMouth.count(name)) << name;
    // Six of the nine allowed names must appear, so a character stuck on a few idles fails too.
    EXPECT_GE(seen.size(), 6u);
}

TEST_F(CharacterAnimationTest, FacePartsThatLandPullAFaceAndTheMouthSpeaks) {
    LoadQuiet();
    Game::menuState = MenuState::Paint;  // keeps the body still
    engine::AudioSource* voice = SourceOn("Main Camera");
    // The nose serves as the counter-example: it moves no other face part and makes no sound.
    charAnim->PlayFaceReaction("Nose");
    Step();
    EXPECT_EQ(ShownClip("Eye_1"), "");
    EXPECT_EQ(ShownClip("Mouth_1"), "");
    EXPECT_FALSE(voice->isPlaying());

    charAnim->PlayFaceReaction("Mouth");
    std::string mouth = ShownClip("Mouth_1");
    ASSERT_FALSE(mouth.empty());
    // Cuts "Mouth_1_Happy_1" down to "Happy_1", from which the name of the undo clip is formed
    // later.
    std::string reaction = mouth.substr(std::string("Mouth_1_").size());
    Step();
    EXPECT_TRUE(voice->isPlaying());
    // Steps are rounded to whole frames, so with the single Step above the checks fall 27, 42 and
    // 51 frames after the reaction, at 0.45, 0.70 and 0.85 s.
    StepSeconds(0.43f);
    EXPECT_EQ(ShownClip("Eye_1"), "Eye_1_Blink_1");
    // A mouth reaction makes the eyes blink but leaves the eyebrows alone.
    EXPECT_EQ(ShownClip("Eyebrow_1"), "");
    StepSeconds(0.25f);
    EXPECT_EQ(ShownClip("Eye_1"), "Eye_1_BlinkReverse_1");
    StepSeconds(0.15f);
    EXPECT_EQ(ShownClip("Mouth_1"), "Mouth_1_" + ReverseExpressionName(reaction));

    charAnim->PlayFaceReaction("Eyebrow");
    // The expression is read from the eyes because the eyebrows must show the same one.
    std::string eyes = ShownClip("Eye_1").substr(std::string("Eye_1_").size());
    EXPECT_EQ(ShownClip("Eyebrow_1"), "Eyebrow_1_" + eyes);
    StepSeconds(0.9f);
    EXPECT_EQ(ShownClip("Eye_1"), "Eye_1_" + ReverseExpressionName(eyes));
    EXPECT_FALSE(voice->isPlaying());  // eyes and eyebrows make no sound
}

TEST_F(CharacterAnimationTest, PaintingFreezesThePoseAndTurningBackFacesTheCamera) {
    LoadQuiet();
    charAnim->isTutorial = false;
    auto* rigAnim = rig->GetComponent<engine::Animation>();
    charAnim->FreezeAnimationInPose("Head");
    Step();
    EXPECT_TRUE(rigAnim->IsPlaying("PoseHeadFreeze"));
    charAnim->timeSinceLastIdle = 100.0f;
    StepSeconds(2.0f);
    // The freeze clip lasts one second and plays once, so after two seconds it may have ended.
    // Both outcomes pass, but another clip playing does not.
    EXPECT_TRUE(rigAnim->IsPlaying("PoseHeadFreeze") || !rigAnim->isPlaying());
    // Still exactly 100: while frozen the timer neither counts up nor sets off an idle, though it
    // is long overdue.
    EXPECT_EQ(charAnim->timeSinceLastIdle, 100.0f);
    charAnim->ResumeAnimation();
    EXPECT_FALSE(charAnim->isFrozen);
    EXPECT_FALSE(rigAnim->IsPlaying("PoseHeadFreeze"));

    character->transform()->SetEulerAngles({0, 90, 0});
    charAnim->ResetRotation();
    // The turn has to last longer than 12 frames and be over by 30, that is, between 0.2 and 0.5
    // s.
    StepSeconds(0.2f);
    EXPECT_TRUE(charAnim->resetRotation);
    StepSeconds(0.3f);
    EXPECT_FALSE(charAnim->resetRotation);
    EXPECT_NEAR(character->transform()->eulerAngles().y, 180.1f, 1e-3f);
}

}  // namespace
}  // namespace tiko::testing
