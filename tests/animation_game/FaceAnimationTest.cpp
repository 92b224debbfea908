/*
 * Plays pose sets on the loaded character and checks, as frames pass, which clips the eyes,
 * eyebrows and mouth show and when a sound is heard. A typical test pushes a beep into a set's
 * sound list, calls Play3D, steps the world, then reads ShownClip and the audio source on the main
 * camera. Loading has emptied those lists, so the beep has to go in before Play3D. Tests of a
 * character without a mouth use a fixture of their own, because the scene must be loaded with
 * other options.
 */
#include "engine/core/Time.h"
#include "src/shared/Game.h"
#include "tests/animation_game/EditorCharacter.h"

namespace tiko::testing {
namespace {

class FaceAnimationTest : public EditorCharacter {
  protected:
    void SetUp() override {
        Load();
        // The character keeps still, as while the body is painted: its own idles would replace
        // the sets the tests play.
        Game::menuState = MenuState::Paint;
        Step();
        catalogue = character->GetComponent<Animation3D>();
    }
    Animation3D* catalogue = nullptr;
};

TEST_F(FaceAnimationTest, StepsPlayAtTheirTimesAndNeutralUndoesTheStepBefore) {
    catalogue->characterIdle14TigerClip->push_back(Sound("Tiger_1"));
    engine::AudioSource* voice = SourceOn("Main Camera");
    animControl->Play3D(Animation3D::CharacterIdle14Tiger, false);
    EXPECT_EQ(animControl->GetCurrent3DAnimation(), "CharacterIdle14Tiger");

    // One row for each moment: seconds since Play3D and the clip each part shows then. Of the
    // eight rows only 1.05 lies between 1.0 and 1.1, so the voice must be heard there and be
    // silent at the other seven.
    struct Expect {
        float at;
        const char* eye;
        const char* eyebrow;
        const char* mouth;
    };
    // The blink is listed after the happy eyes but comes first; eyebrows do not blink.
    const Expect expects[] = {
        {0.15f, "", "", "Mouth_1_Pleased_1"},
        {0.25f, "Eye_1_Blink_1", "", "Mouth_1_Pleased_1"},
        {0.65f, "Eye_1_BlinkReverse_1", "", "Mouth_1_Pleased_1"},
        {0.75f, "Eye_1_Happy_1", "Eyebrow_1_Happy_1", "Mouth_1_Pleased_1"},
        {0.85f, "Eye_1_Happy_1", "Eyebrow_1_Happy_1", "Mouth_1_PleasedReverse_1"},
        {1.05f, "Eye_1_Happy_1", "Eyebrow_1_Happy_1", "Mouth_1_Proud_1"},
        {1.95f, "Eye_1_HappyReverse_1", "Eyebrow_1_HappyReverse_1", "Mouth_1_Proud_1"},
        {2.05f, "Eye_1_HappyReverse_1", "Eyebrow_1_HappyReverse_1", "Mouth_1_ProudReverse_1"},
    };
    double start = engine::Time::realtimeSinceStartup;
    // Steps to the first frame at or after the row's time, so 0.65 s takes about 39 frames of 1/60
    // s. Time is never wound back, so the rows must stay in ascending order.
    for (const Expect& e : expects) {
        while (engine::Time::realtimeSinceStartup - start < e.at) Step();
        EXPECT_EQ(ShownClip("Eye_1"), e.eye) << e.at;
        EXPECT_EQ(ShownClip("Eyebrow_1"), e.eyebrow) << e.at;
        EXPECT_EQ(ShownClip("Mouth_1"), e.mouth) << e.at;
        // The sound comes after its delay of 1 s and lasts 0.1 s.
        EXPECT_EQ(voice->isPlaying(), e.at > 1.0f && e.at < 1.1f) << e.at;
    }
    EXPECT_TRUE(animControl->isPlaying2D());
}

// A neutral step is named by putting "Reverse" before the number of the step before it. Two more
// neutrals after BlinkReverse_1 therefore make names that no sprite clip has: lastEyeAnim moves on
// to them while the eye keeps showing the last real clip.
TEST_F(FaceAnimationTest, ASecondNeutralInARowNamesNoClipAndShowsNothingNew) {
    animControl->Play3D(Animation3D::CharacterIdle1Looking[0], false);
    // Fatal, because the lines below index up to 7.
    ASSERT_EQ(animControl->anim2DEyes.size(), 8u);
    EXPECT_EQ(animControl->anim2DEyes[5], "BlinkReverse_1");
    EXPECT_EQ(animControl->anim2DEyes[6], "BlinkReverseReverse_1");
    EXPECT_EQ(animControl->anim2DEyes[7], "BlinkReverseReverseReverse_1");
    // Longer than 6.6 s, the latest time PoseSetTest allows a face step, so the whole timeline has
    // run.
    StepSeconds(6.8f);
    EXPECT_EQ(ShownClip("Eye_1"), "Eye_1_BlinkReverse_1");
    EXPECT_EQ(animControl->lastEyeAnim, "BlinkReverseReverseReverse_1");
}

// Play3D must turn down a set without a clip before it touches anything: the current name, the
// rig's clip and the sound all stay as the giggle left them.
TEST_F(FaceAnimationTest, ASetWhoseClipIsMissingChangesNothing) {
    engine::AudioSource* voice = SourceOn("Main Camera");
    catalogue->idle5GiggleClip->push_back(Sound("Giggle_1"));
    animControl->Play3D(Animation3D::CharacterIdle5Giggle, false);
    Step(2);
    EXPECT_TRUE(voice->isPlaying());
    // The beep lasts 0.1 s, so it is over by now. That has to be certain here, or the last check
    // could not tell a second start from the first one still sounding.
    StepSeconds(0.3f);
    ASSERT_FALSE(voice->isPlaying());
    rig->GetComponent<engine::Animation>()->RemoveClip("Standby");

    animControl->Play3D(Animation3D::Standby[0], false);
    // Also keeps TearDown from failing the test over this error.
    ExpectLoggedError("Error! Standby doesn't exist");
    EXPECT_EQ(animControl->GetCurrent3DAnimation(), "CharacterIdle5Giggle");
    EXPECT_TRUE(rig->GetComponent<engine::Animation>()->IsPlaying("CharacterIdle5Giggle"));
    Step(2);
    EXPECT_FALSE(voice->isPlaying());  // the giggle's sound does not come again
}

TEST_F(FaceAnimationTest, AQueuedSetStartsItsFaceAtTheCallAndAStillClipHoldsItsSoundBack) {
    auto* rigAnim = rig->GetComponent<engine::Animation>();
    engine::AudioSource* voice = SourceOn("Main Camera");
    catalogue->idle7Laugh1Clip->push_back(Sound("Laugh_1"));
    animControl->Play3D(Animation3D::CharacterIdle7Laugh1, false);
    // At speed 0 the clip stays where it is, and the sound waits with it: half a second passes in
    // silence, and the beep starts within two frames once the speed is back at 1.
    rigAnim->GetState("CharacterIdle7Laugh1")->speed = 0.0f;  // held for a photo
    StepSeconds(0.5f);
    EXPECT_FALSE(voice->isPlaying());
    rigAnim->GetState("CharacterIdle7Laugh1")->speed = 1.0f;
    Step(2);
    EXPECT_TRUE(voice->isPlaying());

    animControl->Play3D(Animation3D::PoseHeadLoop2, true);  // blinks at 0.1 s
    // The queued set's body clip has not begun, yet its blink already shows, so face times count
    // from the call and not from the start of the clip.
    StepSeconds(0.15f);
    EXPECT_TRUE(rigAnim->IsPlaying("CharacterIdle7Laugh1"));
    EXPECT_FALSE(rigAnim->IsPlaying("PoseHeadLoop2"));
    EXPECT_EQ(ShownClip("Eye_1"), "Eye_1_Blink_1");
}

// AnimateEyes moves the eyebrows as well, which is why an eyebrow clip is checked though no call
// names one. A second reset must leave the names alone; undoing again would give
// SurprisedReverseReverse_1.
TEST_F(FaceAnimationTest, ResetUndoesTheLastExpressionOfEachTrackOnce) {
    animControl->AnimateEyes("Surprised_1");
    animControl->AnimateMouth("Proud_1");
    animControl->Reset2DAnim();
    EXPECT_EQ(ShownClip("Eye_1"), "Eye_1_SurprisedReverse_1");
    EXPECT_EQ(ShownClip("Eyebrow_1"), "Eyebrow_1_SurprisedReverse_1");
    EXPECT_EQ(ShownClip("Mouth_1"), "Mouth_1_ProudReverse_1");
    animControl->Reset2DAnim();
    EXPECT_EQ(animControl->lastEyeAnim, "SurprisedReverse_1");
    EXPECT_EQ(animControl->lastMouthAnim, "ProudReverse_1");
}

// Does not derive from FaceAnimationTest, whose SetUp would already have loaded a character with a
// mouth.
class FaceWithoutMouthTest : public EditorCharacter {};

TEST_F(FaceWithoutMouthTest, OnlySoundsThatAreNotVoicesPlay) {
    SceneOptions options;
    options.withMouth = false;
    Load(options);
    Game::menuState = MenuState::Paint;
    Step();
    auto* catalogue = character->GetComponent<Animation3D>();
    engine::AudioSource* voice = SourceOn("Main Camera");
    // Both sets get a beep, so the giggle's silence comes from the missing mouth and not from an
    // empty list.
    catalogue->idle5GiggleClip->push_back(Sound("Giggle_1"));
    catalogue->boxEndingHandClip->push_back(Sound("EndingHand_1"));

    animControl->Play3D(Animation3D::CharacterIdle5Giggle, false);  // a voice
    Step(3);
    EXPECT_FALSE(voice->isPlaying());
    animControl->Play3D(Animation3D::Ending_Hand, false);  // an effect
    Step(3);
    EXPECT_TRUE(voice->isPlaying());
}

}  // namespace
}  // namespace tiko::testing
