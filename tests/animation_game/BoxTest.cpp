/*
 * Steps the editor through the box's arrival, a clear, a walk home and an arrival with its clip
 * missing. The helpers load the scene with the box still away and run frames until it reaches a
 * wanted state. The tests then compare the box's state, its clip names and its shaders with the
 * messages and times kept by the ui and router recorders. A load has to come first, because the
 * helpers work through the scene's pointers.
 */
#include <set>

#include "engine/core/Time.h"
#include "engine/graphics/Shader.h"
#include "src/shared/Game.h"
#include "tests/animation_game/EditorCharacter.h"

namespace tiko::testing {
namespace {

class BoxTest : public EditorCharacter {
  protected:
    // Both fields set here override whatever the caller passed; options is a copy, so the caller's
    // own stays unchanged.
    void LoadWithTheBox(int earlierLaunches, SceneOptions options = {}) {
        options.earlierLaunches = earlierLaunches;
        options.arrived = false;
        Load(options);
    }
    // Five earlier launches is past the first three starts, so input comes on only with the
    // arrival.
    void LoadAndArrive() {
        LoadWithTheBox(5);
        RunUntil(BoxAnimationState::OnScreen);
    }
    // The box's arrival: it starts a tenth of a second after the editor opens.
    float ArrivalLength() {
        // Thirty frames are half a second, ample for a start expected after 0.1 s.
        for (int i = 0; i < 30 && animateBox->animState != BoxAnimationState::SlidingIn; ++i)
            Step();
        return animateBox->AnimationLength();
    }
    std::string OutsideShader() const {
        return outsideColour->shader() ? outsideColour->shader()->name() : "";
    }
    void RunUntil(BoxAnimationState state) {
        // Gives up after 1000 frames, about 16.7 s. The assertion then ends only this helper, not
        // the test that called it.
        for (int i = 0; i < 1000 && animateBox->animState != state; ++i) Step();
        ASSERT_EQ(animateBox->animState, state);
    }
};

TEST_F(BoxTest, InputTurnsOnEarlyInTheFirstThreeStartsAndTheBoxShowsTheButtonsLater) {
    struct Case {
        int launches;  // earlier editor starts
        bool early;
    };
    // The values 2 and 3 sit on either side of the limit: the third start is still early, the
    // fourth is not.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{10, false}}) {
        LoadWithTheBox(c.launches);
        // Recorded times are absolute game time, so the opening time is kept to subtract from
        // them.
        const float opened = engine::Time::time;
        Step();
        EXPECT_EQ(LaunchCount(), c.launches + 1);
        EXPECT_EQ(OutsideShader(), "Custom/BoxOutsideShader") << c.launches;
        const float length = ArrivalLength();
        // The late case expects the buttons 2.5 s before the arrival ends. With 4 s clips that is
        // 0.1 + 4 - 2.5 = 1.6 s after opening.
        ASSERT_GT(length, 2.5f);
        StepSeconds(length + 0.5f);

        EXPECT_EQ(animateBox->animState, BoxAnimationState::OnScreen) << c.launches;
        float firstInput = router->FirstTime("EnableInput") - opened;
        float buttons = ui->FirstTime("HideAllButtons(false)");
        // FirstTime gives -1 for a message that never came; leaving it unshifted lets the early
        // case compare with exactly -1.
        if (buttons >= 0) buttons -= opened;
        float arrived = ui->FirstTime("LoadDelayedAtlases") - opened;
        // The arrival clip starts 0.1 s in; the frame order adds a few frames.
        const float kFrames = 4 * kDt;
        EXPECT_NEAR(arrived, 0.1f + length, kFrames) << c.launches;
        if (c.early) {
            EXPECT_NEAR(firstInput, 2.5f, kFrames) << c.launches;
            EXPECT_EQ(buttons, -1.0f) << c.launches;
        } else {
            EXPECT_NEAR(firstInput, arrived, kFrames) << c.launches;
            EXPECT_NEAR(buttons, 0.1f + length - 2.5f, kFrames) << c.launches;
        }
        EXPECT_FALSE(charAnim->isFrozen);
        // With the character on screen the outside is not drawn.
        EXPECT_EQ(OutsideShader(), "Hidden/BoxOutsideHidden");
        EXPECT_EQ(outsideWhite->shader()->name(), "Hidden/BoxOutsideHidden");
        EXPECT_EQ(logo->shader()->name(), "Hidden/BoxOutsideHidden");
    }
}

TEST_F(BoxTest, AClearSendsTheCharacterAwayAndBringsAFreshOneInANewPattern) {
    LoadAndArrive();
    // The arrival already played counts as the first, so seven cycles bring the intros to eight.
    std::set<std::string> intros{AnimateBox::currAnim}, endings;
    for (int cycle = 0; cycle < 7; ++cycle) {
        int patternBefore = pattern->currentBoxPattern;
        int clears = ui->Count("Clear");
        root->SendMessage("SlideOut", true);
        EXPECT_EQ(animateBox->animState, BoxAnimationState::SlidingOut);
        EXPECT_EQ(OutsideShader(), "Custom/BoxOutsideShader");
        EXPECT_EQ(AnimateBox::currAnim.rfind("Box_Ending_", 0), 0u);
        // Dropping the four characters of "Box_" turns "Box_Ending_Hand" into "Ending_Hand", the
        // character's matching clip.
        EXPECT_EQ(animControl->GetCurrent3DAnimation(), AnimateBox::currAnim.substr(4));
        EXPECT_TRUE(charAnim->isFrozen);
        endings.insert(AnimateBox::currAnim);
        RunUntil(BoxAnimationState::SlidingIn);
        EXPECT_EQ(ui->Count("Clear"), clears + 1);
        EXPECT_NE(pattern->currentBoxPattern, patternBefore);
        EXPECT_EQ(AnimateBox::currAnim.rfind("Box_Intro_", 0), 0u);
        intros.insert(AnimateBox::currAnim);
        RunUntil(BoxAnimationState::OnScreen);
    }
    // Arrivals and farewells are drawn without repeats until all have been played.
    EXPECT_EQ(intros.size(), 8u);
    // Seven farewells from six clips: all six must turn up, and one has to come twice.
    EXPECT_EQ(endings.size(), 6u);
    EXPECT_EQ(ui->Count("HideAllButtons(true)"), 7);
}

TEST_F(BoxTest, GoingHomeLeavesTheBoxOffScreenWithInputOff) {
    LoadAndArrive();
    animateBox->SlideOut(false);
    // Read straight after SlideOut, while the farewell is the current clip.
    const float length = animateBox->AnimationLength();
    RunUntil(BoxAnimationState::OffScreen);
    EXPECT_EQ(router->Count("DisableInput"), 1);
    EXPECT_EQ(ui->Count("Clear"), 0);
    // Off screen when the farewell clip is over.
    EXPECT_NEAR(ui->FirstTime("HideAllButtons(true)") + length, engine::Time::time, 4 * kDt);
}

TEST_F(BoxTest, AMissingArrivalClipIsReportedAndTheBoxStillArrives) {
    SceneOptions options;
    // All eight arrivals are left out, so whichever one is drawn is missing.
    for (const char* intro :
         {"Intro_BowHandLap", "Intro_BowHandSide", "Intro_Namaste", "Intro_StretchArms",
          "Intro_StretchBody", "Intro_StretchLegs", "Intro_WaveFinger", "Intro_WaveHand"})
        options.missingBoxClips.push_back(std::string("Box_") + intro);
    LoadWithTheBox(5, options);
    for (int i = 0; i < 30 && animateBox->animState != BoxAnimationState::SlidingIn; ++i) Step();
    ASSERT_EQ(animateBox->animState, BoxAnimationState::SlidingIn);
    // The message contains the drawn name, so it can be put together only once SlidingIn is
    // reached.
    ExpectLoggedError(AnimateBox::currAnim + " doesn't exist");
    Step();
    EXPECT_EQ(animateBox->animState, BoxAnimationState::OnScreen);
    EXPECT_EQ(router->Count("EnableInput"), 1);
}

}  // namespace
}  // namespace tiko::testing
