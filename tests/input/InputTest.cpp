/*
 * Checks what game code sees of touches and keys after raw events are queued and frames are
 * stepped. The touch and key tests queue events, run Frame, then read the state that Input holds;
 * the key name test needs no frames. Clock and input state are static, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
  protected:
    // Reset on both sides: leftovers from an earlier test cannot leak in, and this one leaves
    // nothing behind.
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }
    // What the frame loop does: time moves on, then the input step.
    static void Frame(float dt = 1.0f / 60.0f) {
        // The clock must move first, because the held time expected below includes the current
        // frame's dt.
        Time::time += dt;
        Input::Update();
    }
};

TEST_F(InputTest, AFingerChangesPhaseOnceAFrameSoAQuickClickIsSeenDownThenUp) {
    Input::Queue(InputEvent::Down(0, {10, 20}));
    Input::Queue(InputEvent::Move(0, {12, 20}));
    Input::Queue(InputEvent::Up(0, {12, 20}));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    // Nothing new is queued here: the move and the release held over from the first frame arrive
    // together, giving a delta of 12 - 10 = 2.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 20));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(2, 0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MovesWithinAFrameAddUpAndAStillFingerIsStationary) {
    Input::Queue(InputEvent::Down(3, {0, 0}));
    Frame();
    Input::Queue(InputEvent::Move(3, {5, 0}));
    Input::Queue(InputEvent::Move(3, {5, 7}));
    Frame();
    const Touch* t = Input::FindTouch(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Moved);
    EXPECT_EQ(t->deltaPosition, Vector2(5, 7));
    EXPECT_EQ(t->startPosition, Vector2(0, 0));
    // The pointer from FindTouch is read again after this step, so the finger's record must stay
    // in place while it is held. It went down one short frame earlier, hence 1/60 + 0.5 seconds.
    Frame(0.5f);
    EXPECT_EQ(t->phase, TouchPhase::Stationary);
    EXPECT_EQ(t->deltaPosition, Vector2(0, 0));
    EXPECT_NEAR(t->timeHeld, 0.5f + 1.0f / 60.0f, 1e-4);
}

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndEscapeReadsAsBack) {
    Input::Queue(InputEvent::KeyPress(KeyCodeFromName("Escape")));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(Input::GetKey(KeyCode::Back));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(Input::GetKey(KeyCode::Back));
    Input::Queue(InputEvent::KeyRelease(KeyCode::Back));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Back));
    EXPECT_FALSE(Input::GetKey(KeyCode::Back));
    // Pressed and released between two frames: still seen going down.
    Input::Queue(InputEvent::KeyPress(KeyCode::Space));
    Input::Queue(InputEvent::KeyRelease(KeyCode::Space));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, KeyNamesReadBothWays) {
    for (KeyCode k :
         {KeyCode::Back, KeyCode::A, KeyCode::Z, KeyCode::F12, KeyCode::Alpha7, KeyCode::Return})
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_EQ(KeyCodeFromName("Nonsense"), KeyCode::None);
}

}  // namespace
