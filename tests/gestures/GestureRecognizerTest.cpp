/*
 * Plays scripted touches through the player loop and checks which gesture events come out, in what
 * order and with what values. A script is a list of frames of input events; Play queues it and
 * runs the loop until the input is used up, while a Recorder subscribed beforehand notes what is
 * raised. The later tests cover the settings, listeners tied to an owner, and touches captured by
 * one holder. Listeners, settings and input are static state, so the fixture resets it around a
 * test, and loops that make several Recorders reset the recognizer between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/Install.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;
using Frames = GestureScript::Frames;

namespace {

// The scripts and the loop must use the same step, or scripted durations would not match the time
// the recognizer sees: 0.25 s is 15 frames.
constexpr float kDt = 1.0f / 60.0f;

const char* PhaseName(ContinuousGesturePhase p) {
    switch (p) {
        case ContinuousGesturePhase::Started:
            return "Started";
        case ContinuousGesturePhase::Updated:
            return "Updated";
        case ContinuousGesturePhase::Ended:
            return "Ended";
        default:
            return "None";
    }
}

const char* DirectionName(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Right:
            return "Right";
        case SwipeDirection::Left:
            return "Left";
        case SwipeDirection::Up:
            return "Up";
        case SwipeDirection::Down:
            return "Down";
        default:
            return "None";
    }
}

// Every gesture event in order, as short words, plus the sums the continuous gestures report.
struct Recorder {
    // The log keeps the order across gesture kinds; the other vectors keep the full events for
    // checks on their values.
    std::vector<std::string> log;
    std::vector<DragGesture> drags;
    std::vector<PinchGesture> pinches;
    std::vector<TwistGesture> twists;
    std::vector<SwipeGesture> swipes;
    std::vector<TapGesture> taps;
    std::vector<FingerUpEvent> ups;

    // Subscribes without an owner and with lambdas that capture this. The Recorder must therefore
    // stay at its address, and no gesture may reach these listeners once it is gone.
    Recorder() {
        GestureRecognizer::OnFingerDown.Add(
            [this](const FingerDownEvent& e) { log.push_back("down " + std::to_string(e.index)); });
        GestureRecognizer::OnFingerUp.Add([this](const FingerUpEvent& e) {
            log.push_back("up " + std::to_string(e.index));
            ups.push_back(e);
        });
        GestureRecognizer::OnTap.Add([this](const TapGesture& e) {
            log.push_back("tap");
            taps.push_back(e);
        });
        GestureRecognizer::OnLongPress.Add(
            [this](const LongPressGesture&) { log.push_back("longpress"); });
        GestureRecognizer::OnDrag.Add([this](const DragGesture& e) {
            log.push_back(std::string("drag ") + PhaseName(e.phase));
            drags.push_back(e);
        });
        GestureRecognizer::OnPinch.Add([this](const PinchGesture& e) {
            log.push_back(std::string("pinch ") + PhaseName(e.phase));
            pinches.push_back(e);
        });
        GestureRecognizer::OnTwist.Add([this](const TwistGesture& e) {
            log.push_back(std::string("twist ") + PhaseName(e.phase));
            twists.push_back(e);
        });
        GestureRecognizer::OnSwipe.Add([this](const SwipeGesture& e) {
            log.push_back(std::string("swipe ") + DirectionName(e.direction));
            swipes.push_back(e);
        });
    }

    // The log with runs of the same word folded into one.
    std::vector<std::string> Folded() const {
        // How many Updated events arrive depends on the frame count, so folding lets a test state
        // the order alone. Two taps in a row would also fold into one; checks that count events
        // use the log or the vectors instead.
        std::vector<std::string> out;
        for (auto& s : log)
            if (out.empty() || out.back() != s) out.push_back(s);
        return out;
    }
    // Adds the start and end events too, since they can carry movement of their own.
    Vector2 DragTotal() const {
        Vector2 sum(0, 0);
        for (auto& d : drags) sum += d.deltaMove;
        return sum;
    }
    float PinchTotal() const {
        float sum = 0;
        // Delta is the change since the previous event, not since the start, so the sum is the
        // whole change.
        for (auto& p : pinches) sum += p.Delta;
        return sum;
    }
    float TwistTotal() const {
        float sum = 0;
        for (auto& t : twists) sum += t.DeltaRotation;
        return sum;
    }
};

class GestureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        InstallInputHooks();
    }
    void TearDown() override { ResetStatics(); }

    // The extra frames let events appear that are raised after the last input has been consumed.
    // With a script that leaves a finger down, they also lengthen the hold.
    static void Play(const Frames& frames, int extraFrames = 2) {
        ScriptedInput::Append(frames);
        while (ScriptedInput::busy()) PlayerLoop::RunFrame(kDt, kDt);
        for (int i = 0; i < extraFrames; ++i) PlayerLoop::RunFrame(kDt, kDt);
    }
};

// Two fingers that move right and then turn upwards.
Frames RightThenUp() {
    Frames f;
    Vector2 c(500, 500);
    f.push_back({InputEvent::Down(0, c - Vector2(40, 0)), InputEvent::Down(1, c + Vector2(40, 0))});
    Vector2 p = c;
    // 8 steps of 20 go 160 right, then 12 steps of 30 go 360 up. From start to end that is about
    // 66 degrees, which would pass as Up, so the swipe must be refused because of the turn on the
    // way. The fingers stay 80 apart at the same angle, which rules out a pinch or twist.
    for (int i = 0; i < 8; ++i) {
        p += Vector2(20, 0);
        f.push_back(
            {InputEvent::Move(0, p - Vector2(40, 0)), InputEvent::Move(1, p + Vector2(40, 0))});
    }
    for (int i = 0; i < 12; ++i) {
        p += Vector2(0, 30);
        f.push_back(
            {InputEvent::Move(0, p - Vector2(40, 0)), InputEvent::Move(1, p + Vector2(40, 0))});
    }
    f.push_back({InputEvent::Up(0, p - Vector2(40, 0)), InputEvent::Up(1, p + Vector2(40, 0))});
    return f;
}

// Three fingers sliding up together.
Frames ThreeFingerSlide() {
    Frames f;
    f.push_back({InputEvent::Down(0, {400, 400}), InputEvent::Down(1, {480, 400})});
    // The third finger lands a frame after the first two but before any movement, so no two-finger
    // swipe can have begun.
    f.push_back({InputEvent::Down(2, {560, 400})});
    for (int i = 1; i <= 10; ++i) {
        float y = 400.0f + 30.0f * i;
        f.push_back({InputEvent::Move(0, {400, y}), InputEvent::Move(1, {480, y}),
                     InputEvent::Move(2, {560, y})});
    }
    f.push_back({InputEvent::Up(0, {400, 700}), InputEvent::Up(1, {480, 700}),
                 InputEvent::Up(2, {560, 700})});
    return f;
}

// The name is shown in the trace of a failing row, so it may contain spaces.
struct SequenceCase {
    const char* name;
    Frames frames;
    std::vector<std::string> expected;  // folded
};

// The tables fix the order around the lift: a continuous gesture ends, and a swipe or long press
// fires, before the finger's up event, whereas a tap follows it. Two-finger rows hold no drag
// words, so a second finger arriving with the first must keep a drag from starting.
std::vector<SequenceCase> SequenceCases() {
    const Vector2 p(300, 400);
    const std::vector<std::string> pinch = {
        "down 0", "down 1", "pinch Started", "pinch Updated", "pinch Ended", "up 0", "up 1"};
    const std::vector<std::string> twist = {
        "down 0", "down 1", "twist Started", "twist Updated", "twist Ended", "up 0", "up 1"};
    auto swipe = [](const char* dir) {
        return std::vector<std::string>{"down 0", "down 1", std::string("swipe ") + dir, "up 0",
                                        "up 1"};
    };
    return {
        {"tap", GestureScript::Tap(p), {"down 0", "up 0", "tap"}},
        {"tap held too long is a long press",
         GestureScript::Press(p, 0.7f, kDt),
         {"down 0", "longpress", "up 0"}},
        {"press", GestureScript::Press(p, 1.0f, kDt), {"down 0", "longpress", "up 0"}},
        {"drag",
         GestureScript::Drag(p, {500, 350}, 0.3f, kDt),
         {"down 0", "drag Started", "drag Updated", "drag Ended", "up 0"}},
        {"pinch apart", GestureScript::Pinch(p, 300), pinch},
        {"pinch together", GestureScript::Pinch(p, -150), pinch},
        {"twist counter-clockwise", GestureScript::Twist(p, 90), twist},
        {"twist clockwise", GestureScript::Twist(p, -45), twist},
        {"swipe right", GestureScript::Swipe2(p, SwipeDirection::Right, kDt), swipe("Right")},
        {"swipe left", GestureScript::Swipe2(p, SwipeDirection::Left, kDt), swipe("Left")},
        {"swipe up", GestureScript::Swipe2(p, SwipeDirection::Up, kDt), swipe("Up")},
        {"swipe down", GestureScript::Swipe2(p, SwipeDirection::Down, kDt), swipe("Down")},
        {"swipe that turns fails", RightThenUp(), {"down 0", "down 1", "up 0", "up 1"}},
        {"three fingers are no swipe",
         ThreeFingerSlide(),
         {"down 0", "down 1", "down 2", "up 0", "up 1", "up 2"}},
    };
}

TEST_F(GestureTest, ScriptedSequencesGiveTheirEventsInOrder) {
    // The range-for keeps the returned vector alive for the whole loop, so the reference stays
    // valid.
    for (auto& c : SequenceCases()) {
        SCOPED_TRACE(c.name);
        // Runs before the new Recorder subscribes, so the previous row leaves no gesture in
        // progress and no listener pointing at a destroyed Recorder.
        GestureRecognizer::Reset();
        Recorder r;
        Play(c.frames);
        EXPECT_EQ(r.Folded(), c.expected);
        // A finger left down by one script would disturb the next row.
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(GestureTest, DragReportsPositionsAndDeltasThatAddUp) {
    Recorder r;
    Vector2 from(100, 200), to(400, 260);
    Play(GestureScript::Drag(from, to, 0.25f, kDt));
    // Three events are needed for a start, at least one update and an end; the checks on front and
    // back rely on it too.
    ASSERT_GE(r.drags.size(), 3u);
    EXPECT_EQ(r.drags.front().phase, ContinuousGesturePhase::Started);
    EXPECT_EQ(r.drags.back().phase, ContinuousGesturePhase::Ended);
    for (auto& d : r.drags) EXPECT_EQ(d.startPosition, from);
    // The start carries the move that started it.
    EXPECT_EQ(r.drags.front().deltaMove, r.drags.front().position - from);
    // Skips the first and last event. Writing i + 1 < size avoids subtracting from an unsigned
    // size.
    for (size_t i = 1; i + 1 < r.drags.size(); ++i) {
        EXPECT_EQ(r.drags[i].phase, ContinuousGesturePhase::Updated);
        EXPECT_NEAR(
            glm::length(r.drags[i].deltaMove - (r.drags[i].position - r.drags[i - 1].position)), 0,
            1e-3);
    }
    EXPECT_EQ(r.drags.back().position, to);
    EXPECT_NEAR(glm::length(r.DragTotal() - (to - from)), 0, 1e-3);
}

TEST_F(GestureTest, PinchAndTwistStepsAddUpToTheScriptedChange) {
    // The amount is a change of finger distance in pixels for a pinch and an angle in degrees for
    // a twist; the sign gives the direction.
    struct Case {
        bool pinch;
        float amount;
    } cases[] = {{true, 300}, {true, -120}, {false, 90}, {false, -200}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pinch ? "pinch " : "twist ") << c.amount);
        GestureRecognizer::Reset();
        Recorder r;
        Vector2 at(540, 960);
        Play(c.pinch ? GestureScript::Pinch(at, c.amount) : GestureScript::Twist(at, c.amount));
        if (c.pinch) {
            EXPECT_NEAR(r.PinchTotal(), c.amount, 0.01);
            EXPECT_TRUE(r.twists.empty());
            // Unlike a drag, whose start carries the first move, a pinch starts with no change.
            EXPECT_EQ(r.pinches.front().Delta, 0);
            for (auto& p : r.pinches) {
                EXPECT_NEAR(glm::length(p.position - at), 0, 1e-3);
                EXPECT_EQ(p.startPosition, at);
            }
        } else {
            // The steps add up to the requested angle, while the last TotalRotation also holds the
            // angle turned before the twist was recognised. For -200 it is therefore -200 minus
            // twistStartAngle.
            EXPECT_NEAR(r.TwistTotal(), c.amount, 0.01);
            EXPECT_TRUE(r.pinches.empty());
            // The slack at the start is not reported; the total is.
            EXPECT_NEAR(
                r.twists.back().TotalRotation,
                c.amount + (c.amount > 0 ? 1 : -1) * GestureRecognizer::settings.twistStartAngle,
                0.01);
        }
        EXPECT_TRUE(r.swipes.empty());
    }
}

TEST_F(GestureTest, SwipeCarriesStartDirectionAndVelocity) {
    Recorder r;
    Vector2 from(200, 300);
    Play(GestureScript::Swipe2(from, SwipeDirection::Up, kDt, 300, 0.25f));
    // A swipe is a single event, with no started or ended phase.
    ASSERT_EQ(r.swipes.size(), 1u);
    EXPECT_EQ(r.swipes[0].startPosition, from);
    EXPECT_EQ(r.swipes[0].direction, SwipeDirection::Up);
    // 300 pixels in the quarter second since the fingers went down.
    EXPECT_NEAR(r.swipes[0].velocity, 300 / 0.25f, 1.0);
}

TEST_F(GestureTest, SwipeDirectionHasAToleranceOfAboutThirtySevenDegrees) {
    // The limit fits a cosine of 1 - 0.2 = 0.8, which is 36.87 degrees from an axis. So 36 counts
    // as Right and 38 does not, and between about 37 and 53 degrees lies a gap that belongs to no
    // direction.
    const float tol = 0.2f;
    auto at = [](float deg) {
        float a = deg * 3.14159265f / 180;
        return Vector2(std::cos(a), std::sin(a));
    };
    EXPECT_EQ(GestureRecognizer::DirectionOf(at(36), tol), SwipeDirection::Right);
    EXPECT_EQ(GestureRecognizer::DirectionOf(at(38), tol), SwipeDirection::None);
    // 60 degrees is 30 away from straight up, and so within the limit.
    EXPECT_EQ(GestureRecognizer::DirectionOf(at(60), tol), SwipeDirection::Up);
    EXPECT_EQ(GestureRecognizer::DirectionOf(at(180 - 30), tol), SwipeDirection::Left);
    EXPECT_EQ(GestureRecognizer::DirectionOf(at(-100), tol), SwipeDirection::Down);
    // A zero vector has no angle and must give None rather than some default side.
    EXPECT_EQ(GestureRecognizer::DirectionOf({0, 0}, tol), SwipeDirection::None);
}

TEST_F(GestureTest, ASmallWobbleGivesADragAndStillATapAfterTheFingerIsUp) {
    Recorder r;
    Vector2 p(300, 300);
    // A move of 8 pixels is enough to start a drag, yet it does not cancel the tap. The finger
    // lifts in the next frame, so the drag ends without an update.
    Play({{InputEvent::Down(0, p)},
          {InputEvent::Move(0, p + Vector2(8, 0))},
          {InputEvent::Up(0, p + Vector2(8, 0))}});
    EXPECT_EQ(r.Folded(),
              (std::vector<std::string>{"down 0", "drag Started", "drag Ended", "up 0", "tap"}));
    ASSERT_EQ(r.taps.size(), 1u);
    // The tap reports where the finger went down, not the spot 8 pixels on where it lifted.
    EXPECT_EQ(r.taps[0].startPosition, p);
}

TEST_F(GestureTest, ASecondFingerEndsTheDragBeforeItsDownAndRulesOutTheTap) {
    Recorder r;
    // Finger 0 starts a drag with a 40 pixel move. Finger 1 then lands, which must close the drag
    // before its own down event is raised, and finger 0's next 40 pixels must not revive it.
    Play({{InputEvent::Down(0, {100, 100})},
          {InputEvent::Move(0, {140, 100})},
          {InputEvent::Down(1, {300, 100})},
          {InputEvent::Move(0, {180, 100})},
          {InputEvent::Up(0, {180, 100}), InputEvent::Up(1, {300, 100})}});
    auto folded = r.Folded();
    // Compares just the first four words; what the two fingers give afterwards is left open, apart
    // from the two counts below.
    std::vector<std::string> head(folded.begin(), folded.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"down 0", "drag Started", "drag Ended", "down 1"}));
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "tap"), 0);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "drag Updated"), 0);
}

TEST_F(GestureTest, FingerUpTellsHowLongTheFingerWasHeld) {
    Recorder r;
    Play(GestureScript::Press({10, 10}, 0.5f, kDt));
    ASSERT_EQ(r.ups.size(), 1u);
    // Time advances in whole frames, so the held time may be off by one step.
    EXPECT_NEAR(r.ups[0].timeHeldDown, 0.5f, kDt);
    EXPECT_EQ(r.ups[0].index, 0);
}

TEST_F(GestureTest, ThresholdsAreSettings) {
    // 0.01 s is shorter than a frame of about 0.0167 s, so a finger held across one frame is
    // already too slow for a tap, and a long press is 5 s away.
    GestureRecognizer::settings.tapMaxDuration = 0.01f;
    GestureRecognizer::settings.longPressDuration = 5.0f;
    Recorder r;
    Play(GestureScript::Tap({50, 50}));
    EXPECT_EQ(r.Folded(), (std::vector<std::string>{"down 0", "up 0"}));
    // The drag covers 300 pixels, short of the 500 now needed. The tap limit set above still
    // applies, so no tap appears in its place.
    GestureRecognizer::settings.dragStartDistance = 500;
    r.log.clear();
    Play(GestureScript::Drag({0, 0}, {300, 0}, 0.2f, kDt));
    EXPECT_EQ(r.Folded(), (std::vector<std::string>{"down 0", "up 0"}));
}

class Listener : public Behaviour {
  public:
    // Static, so that the count can still be read after the component is destroyed.
    static inline int taps = 0;
    void Awake() override {
        // Passing this as owner ties the subscription to the component's state; the component has
        // no unsubscribe code of its own.
        GestureRecognizer::OnTap.Add([](const TapGesture&) { ++taps; }, this);
    }
};

TEST_F(GestureTest, ListenersWithAnOwnerHearNothingWhileDisabledOrAfterDestruction) {
    auto* go = GameObject::Create("Listener");
    auto* l = go->AddComponent<Listener>();
    Listener::taps = 0;
    Play(GestureScript::Tap({1, 1}));
    EXPECT_EQ(Listener::taps, 1);
    // Disabling mutes the subscription without dropping it: enabling is enough to hear taps again,
    // with no second Add.
    l->SetEnabled(false);
    Play(GestureScript::Tap({1, 1}));
    EXPECT_EQ(Listener::taps, 1);
    l->SetEnabled(true);
    Play(GestureScript::Tap({1, 1}));
    EXPECT_EQ(Listener::taps, 2);
    DestroyImmediate(go);
    Play(GestureScript::Tap({1, 1}));
    EXPECT_EQ(Listener::taps, 2);
    // The entry itself is gone from the event, not just silent.
    EXPECT_EQ(GestureRecognizer::OnTap.count(), 0);
}

}  // namespace

namespace {

// Has no behaviour of its own; it serves as the identity that owns both the capture and a
// listener.
class Holder : public Behaviour {};

// While a view holds the touches, gestures reach only its listeners; a touch that began under
// it ends on nobody else, even when the view lets go before the finger lifts.
TEST_F(GestureTest, CapturedTouchesReachOnlyTheirHolder) {
    // Subscribes without an owner and so stands for everybody except the holder.
    Recorder others;
    GameObject* view = GameObject::Create("View");
    Holder* holder = view->AddComponent<Holder>();
    std::vector<std::string> held;
    GestureRecognizer::OnTap.Add([&](const TapGesture&) { held.push_back("tap"); }, holder);

    Input::CaptureTouches(holder);
    Play({{InputEvent::Down(0, {100, 100})}, {InputEvent::Up(0, {100, 100})}});
    EXPECT_EQ(held, std::vector<std::string>{"tap"});
    EXPECT_TRUE(others.taps.empty());

    // Let go while a finger is down: its tap belongs to no one.
    ScriptedInput::Append({{InputEvent::Down(0, {200, 200})}});
    // Runs a single frame by hand, so that the finger is down when the capture is released.
    PlayerLoop::RunFrame(kDt, kDt);
    Input::ReleaseTouches(holder);
    // After the release the touches still count as captured, but with no holder. This keeps the
    // finger's coming tap from reaching listeners that did not see it begin under the view.
    EXPECT_TRUE(Input::touchesCaptured());
    EXPECT_EQ(Input::touchHolder(), nullptr);
    Play({{InputEvent::Up(0, {200, 200})}});
    EXPECT_TRUE(others.taps.empty());
    EXPECT_EQ(held.size(), 1u);
    // The reservation ends once the last finger is up.
    EXPECT_FALSE(Input::touchesCaptured());

    // Free again: everyone hears the next tap.
    Play({{InputEvent::Down(0, {300, 300})}, {InputEvent::Up(0, {300, 300})}});
    // Both sides hear this tap: the first for the others, the second for the holder after the one
    // it got while capturing.
    EXPECT_EQ(others.taps.size(), 1u);
    EXPECT_EQ(held.size(), 2u);

    // A holder that is destroyed frees them too.
    Input::CaptureTouches(holder);
    // Destroy, unlike DestroyImmediate, takes effect later in the loop, so frames have to run
    // before the check.
    Destroy(view);
    PlayerLoop::RunFrame(kDt, kDt);
    PlayerLoop::RunFrame(kDt, kDt);
    EXPECT_FALSE(Input::touchesCaptured());
}

}  // namespace
