/*
 * Feeds hand-made SDL events to SdlInput and checks the touches and keys the game then reads from
 * Input. A test sends its events, then runs a frame, which moves the clock on and updates SdlInput
 * before Input; touches are read after that. The left button acts as one finger, the right button
 * as two moving together, and the wheel as two that pinch or twist. All this state is static, so
 * the fixture resets it around every test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// SDL counts y from the top and Input from the bottom, so y becomes 1000 - 1 - y: 0 turns into
// 999.
constexpr int kScreenH = 1000;

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }
    // The clock moves first, so that both updates see the new time, and SdlInput goes before
    // Input, which takes up what it passes on. A large dt skips over a waiting time in one frame.
    static void Frame(double dt = 1.0 / 60.0) {
        Time::time += static_cast<float>(dt);
        Time::realtimeSinceStartup += dt;
        SdlInput::Update();
        Input::Update();
    }
    static void Send(const SDL_Event& e) { SdlInput::HandleEvent(e, kScreenH); }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Wheel(int steps) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = steps;
        // Both fields carry the same amount, so the event is consistent whichever one is read.
        e.wheel.preciseY = static_cast<float>(steps);
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    // Needs two touches to be present, as does Angle.
    static float Gap() {
        return glm::length(Input::GetTouch(1).position - Input::GetTouch(0).position);
    }
    // In degrees from touch 0 to touch 1: zero when touch 1 is straight to the right, growing
    // anticlockwise because y points up.
    static float Angle() {
        Vector2 d = Input::GetTouch(1).position - Input::GetTouch(0).position;
        return std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    }
};

TEST_F(SdlInputTest, TheLeftButtonIsFingerZeroWithYCountedFromTheBottom) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, kScreenH - 1));
    Send(Motion(30, kScreenH - 1));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 0));
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, kScreenH - 1));
    Frame();
    // A lifted finger is still listed for one frame, as Ended; the next frame drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Motion without a button moves no finger.
    Frame();
    Send(Motion(50, 50));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, ARightButtonDragIsTwoFingersMovingTogether) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 500));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    float gap = Gap();
    EXPECT_NEAR(gap, SdlInput::twoFingerSpread, 1e-3);
    Send(Motion(500, 300));  // upwards on the screen
    Frame();
    // From y 500 to 300 in SDL's count is 200 pixels up, so the change is positive here.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 200));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 200));
    EXPECT_NEAR(Gap(), gap, 1e-3);
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 500, 300));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, TheWheelPinchesAndShiftWheelTwistsThenTheFingersLiftAtRest) {
    // Puts the pointer in place; with no button down this makes no finger.
    Send(Motion(400, 400));
    Send(Wheel(2));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    float gap0 = Gap();
    Frame();  // the wheel's move follows the fingers' down
    EXPECT_NEAR(Gap() - gap0, 2 * SdlInput::pinchPixelsPerWheelStep, 1e-3);
    Send(Wheel(-1));
    Frame();
    // Two steps out and one back leave one step's worth of widening.
    EXPECT_NEAR(Gap() - gap0, SdlInput::pinchPixelsPerWheelStep, 1e-3);
    // One frame longer than the wheel's rest time, so the fingers lift in it.
    Frame(SdlInput::wheelReleaseSeconds + 0.1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    Send(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    Send(Wheel(3));
    Frame();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The fingers start side by side, at angle zero, so the whole angle is the three steps' twist,
    // while the gap stays as it was.
    EXPECT_NEAR(Angle(), 3 * SdlInput::twistDegreesPerWheelStep, 1e-2);
    EXPECT_NEAR(Gap(), gap0, 1e-3);
}

TEST_F(SdlInputTest, EscapeAndTheBackKeyAreBack) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Send(Key(SDL_KEYDOWN, k));
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back)) << k;
        Send(Key(SDL_KEYUP, k));
        Frame();
        EXPECT_FALSE(Input::GetKey(KeyCode::Back));
    }
    EXPECT_EQ(SdlInput::TranslateKey(SDLK_a), KeyCode::A);
}

TEST_F(SdlInputTest, TouchesInALetterboxedWindowLandOnTheScreensPixels) {
    // A 1080 x 1920 screen shown 540 x 960 in the middle of a 1000 x 960 window.
    SdlInput::SetViewport({1000, 960, 230, 0, 540, 960, 1080, 1920});
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 12345;
    e.tfinger.x = 0.5f;   // window x 500: 270 window pixels into the screen
    e.tfinger.y = 0.25f;  // window y 240
    SdlInput::HandleEvent(e, 1920);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Window pixel centres (500.5, 240.5) are screen pixel centres (541, 481) from the top.
    EXPECT_NEAR(Input::GetTouch(0).position.x, 540.5f, 1e-3);
    // From the top, (240.5 - 0) * 2 = 481 is the centre, less the half pixel 480.5; counted from
    // the bottom that is 1438.5.
    EXPECT_NEAR(Input::GetTouch(0).position.y, 1919 - 480.5f, 1e-3);
    // A second real finger takes the next free index.
    e.tfinger.fingerId = 99;
    SdlInput::HandleEvent(e, 1920);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

}  // namespace
