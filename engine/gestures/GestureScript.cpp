/*
 * Builds lists of input frames that play a gesture from first finger down to last finger up,
 * keeping no state of its own. The two-finger gestures are put together from PairDown, PairMove
 * and PairUp, which place the fingers around a centre. Pinch and Twist read the recogniser's slack
 * from its settings when called, so the settings must be the same when the frames are played, or
 * the reported amounts will differ.
 */
#include "engine/gestures/GestureScript.h"

#include <algorithm>
#include <cmath>

#include "engine/gestures/GestureRecognizer.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

using Frame = ScriptedInput::Frame;

// Rounds up, so the frames cover at least the given time. The small subtraction keeps a quotient
// such as 15.00001 from becoming 16. A dt that is zero, negative or NaN falls back to a sixtieth
// of a second.
int FrameCount(float seconds, float dt) {
    if (!(dt > 0)) dt = 1.0f / 60.0f;
    return std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-4f)));
}

// The two fingers of a pair at a distance apart and an angle about their centre.
Frame PairMove(Vector2 centre, float gap, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    // Finger 0 sits at centre minus half and finger 1 at plus half, so the line from 0 to 1 has
    // exactly the given angle, as the recogniser measures it.
    Vector2 half(std::cos(a) * gap * 0.5f, std::sin(a) * gap * 0.5f);
    return {InputEvent::Move(0, centre - half), InputEvent::Move(1, centre + half)};
}

Frame PairDown(Vector2 centre, float gap) {
    Vector2 half(gap * 0.5f, 0);
    return {InputEvent::Down(0, centre - half), InputEvent::Down(1, centre + half)};
}

Frame PairUp(Vector2 centre, float gap, float degrees) {
    // Lifts happen at the given position; callers pass that of the last move, so the lift adds no
    // movement.
    Frame f = PairMove(centre, gap, degrees);
    for (auto& e : f) e.type = InputEvent::Type::FingerUp;
    return f;
}

}  // namespace

GestureScript::Frames GestureScript::Tap(Vector2 at) {
    return {{InputEvent::Down(0, at)}, {}, {InputEvent::Up(0, at)}};
}

GestureScript::Frames GestureScript::Press(Vector2 at, float seconds, float dt) {
    int held = FrameCount(seconds, dt);
    // With 0.5 seconds at a dt of 0.1, held is 5 and there are 6 frames: down in the first, up in
    // the last, five frame times apart. As held is at least 1, the two never share a frame.
    Frames frames(held + 1);
    frames.front().push_back(InputEvent::Down(0, at));
    frames.back().push_back(InputEvent::Up(0, at));
    return frames;
}

GestureScript::Frames GestureScript::Drag(Vector2 from, Vector2 to, float seconds, float dt) {
    int steps = FrameCount(seconds, dt);
    Frames frames;
    frames.push_back({InputEvent::Down(0, from)});
    for (int k = 1; k <= steps; ++k) {
        // The last step uses the target itself, so rounding cannot leave the finger beside it.
        Vector2 p = k == steps ? to : from + (to - from) * (static_cast<float>(k) / steps);
        frames.push_back({InputEvent::Move(0, p)});
    }
    frames.push_back({InputEvent::Up(0, to)});
    return frames;
}

GestureScript::Frames GestureScript::Pinch(Vector2 at, float delta) {
    const float slack = GestureRecognizer::settings.pinchStartDistance;
    float sign = delta < 0 ? -1.0f : 1.0f;
    float size = std::abs(delta);
    // Far enough apart that they can close by all of it and stay apart.
    float gap0 = std::max(200.0f, size + slack + 100.0f);
    Frames frames;
    frames.push_back(PairDown(at, gap0));
    if (size > 0) {
        // Past the slack by a little, so the start cannot fall short by rounding; that little is
        // reported with the start and the rest follows in steps.
        float extra = std::min(1.0f, size * 0.5f);
        // For a delta of -300 with slack 5, gap0 is 405 and this first move closes to 399. The
        // steps then take off 299 more and end at 100, so the recogniser reports 1 + 299 pixels.
        float gap = gap0 + sign * (slack + extra);
        frames.push_back(PairMove(at, gap, 0));
        // At least four steps, and no step longer than about 20 pixels.
        int steps = std::max(4, static_cast<int>(std::ceil(size / 20.0f)));
        float rest = sign * (size - extra);
        for (int k = 1; k <= steps; ++k) frames.push_back(PairMove(at, gap + rest * k / steps, 0));
        frames.push_back(PairUp(at, gap + rest, 0));
    } else {
        // A delta of zero still gives a full down, hold and up, without movement.
        frames.push_back({});
        frames.push_back(PairUp(at, gap0, 0));
    }
    return frames;
}

GestureScript::Frames GestureScript::Twist(Vector2 at, float degrees) {
    const float slack = GestureRecognizer::settings.twistStartAngle;
    // The distance stays constant during the turn, so that a twist does not also read as a pinch.
    constexpr float kGap = 200.0f;
    float sign = degrees < 0 ? -1.0f : 1.0f;
    float size = std::abs(degrees);
    Frames frames;
    frames.push_back(PairDown(at, kGap));
    if (size > 0) {
        float extra = std::min(1.0f, size * 0.5f);
        // For 90 degrees with slack 5, the first move turns to 6 and nine steps add the other 89,
        // ending at 95. Less the slack, the Updated events add up to 90.
        float angle = sign * (slack + extra);
        frames.push_back(PairMove(at, kGap, angle));
        // Small steps: a turn of half a circle or more between frames would read backwards.
        int steps = std::max(4, static_cast<int>(std::ceil(size / 10.0f)));
        float rest = sign * (size - extra);
        for (int k = 1; k <= steps; ++k)
            frames.push_back(PairMove(at, kGap, angle + rest * k / steps));
        frames.push_back(PairUp(at, kGap, angle + rest));
    } else {
        frames.push_back({});
        frames.push_back(PairUp(at, kGap, 0));
    }
    return frames;
}

GestureScript::Frames GestureScript::Swipe2(Vector2 from, SwipeDirection direction, float dt,
                                            float distance, float seconds) {
    Vector2 axis(0, 0);
    switch (direction) {
        case SwipeDirection::Right:
            axis = {1, 0};
            break;
        case SwipeDirection::Left:
            axis = {-1, 0};
            break;
        case SwipeDirection::Up:
            axis = {0, 1};
            break;
        case SwipeDirection::Down:
            axis = {0, -1};
            break;
        // None leaves the axis at zero, so the fingers go down, stay in place and lift.
        default:
            break;
    }
    constexpr float kGap = 80.0f;
    int steps = FrameCount(seconds, dt);
    Frames frames;
    frames.push_back(PairDown(from, kGap));
    // Each position is worked out from the start, so rounding does not pile up. The default 300
    // pixels in 0.25 seconds at 60 frames per second make 15 steps of 20 pixels.
    for (int k = 1; k <= steps; ++k)
        frames.push_back(PairMove(from + axis * (distance * k / steps), kGap, 0));
    frames.push_back(PairUp(from + axis * distance, kGap, 0));
    return frames;
}

GestureScript::Frames GestureScript::Key(KeyCode key) {
    return {{InputEvent::KeyPress(key)}, {InputEvent::KeyRelease(key)}};
}

// The match is exact and case-sensitive: "Up" gives None, which Swipe2 turns into a pair that does
// not move.
SwipeDirection GestureScript::DirectionFromName(std::string_view name) {
    if (name == "right") return SwipeDirection::Right;
    if (name == "left") return SwipeDirection::Left;
    if (name == "up") return SwipeDirection::Up;
    if (name == "down") return SwipeDirection::Down;
    return SwipeDirection::None;
}

}  // namespace engine
