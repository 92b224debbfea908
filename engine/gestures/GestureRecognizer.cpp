/*
 * Turns the frame's touches into gesture events through one state machine held in a single
 * RecognizerState. Update first brings the known fingers up to date, then lets SingleMotion and
 * PairMotion report movement, then passes lifted fingers to FingerEnded and new touches to
 * FingerBegan. That order matters: a finger's last move is reported before its gesture ends, and a
 * reused id is freed before it is added again. A first finger opens the single touch, and a second
 * one closes it and opens a pair.
 */
#include "engine/gestures/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

using Phase = ContinuousGesturePhase;

// A finger from its down until FingerEnded erases it. The ended and canceled marks are set at the
// start of Update and acted on later in the same call.
struct Finger {
    int id = 0;
    Vector2 start{0, 0};
    Vector2 pos{0, 0};
    float downTime = 0;
    // Farthest distance from start so far, not the current one, so coming back does not make a tap
    // or long press possible again.
    float maxMove = 0;
    bool ended = false;
    bool canceled = false;
};

// Waiting turns to Begun once the fingers have moved a little. Failed lasts until the pair ends,
// so a bad move cannot be made good later.
enum class SwipeState { Off, Waiting, Begun, Failed };

struct RecognizerState {
    std::vector<Finger> fingers;  // in the order they went down
    // The one-finger touch.
    bool single = false;
    bool tapPossible = false;
    bool longPressFired = false;
    bool dragging = false;
    int dragFinger = -1;
    // The point up to which the drag's movement has been reported; the next deltaMove is measured
    // from here.
    Vector2 dragLast{0, 0};
    // The pair of fingers.
    bool pair = false;
    int pairA = -1, pairB = -1;
    Vector2 pairStartA{0, 0}, pairStartB{0, 0}, pairStartMid{0, 0};
    float pairStartTime = 0;
    // refGap is the distance when the pair formed, lastGap the distance already accounted for in
    // reported Deltas.
    float refGap = 0, lastGap = 0;
    bool pinching = false;
    // totalRotation includes the slack, while reportedRotation is how much of it the events have
    // covered.
    float lastAngle = 0, totalRotation = 0, reportedRotation = 0;
    bool twisting = false;
    SwipeState swipe = SwipeState::Off;
    SwipeDirection swipeDirection = SwipeDirection::None;
    float swipeVelocity = 0;
    Vector2 swipeLastMid{0, 0};
};

RecognizerState& State() {
    static RecognizerState s;
    // A local static's initialiser runs once, so the reset callback is registered on the first
    // call only.
    static bool registered = [] {
        RegisterStaticReset(&s, [] { GestureRecognizer::Reset(true); });
        return true;
    }();
    (void)registered;
    return s;
}

// The pointer goes into the vector, so it must not be kept across FingerBegan's push_back or
// FingerEnded's erase. Null when the id is not held.
Finger* FindFinger(RecognizerState& s, int id) {
    for (auto& f : s.fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Result lies between -180 and 180 degrees and jumps at the ends, so differences between two
// results must go through DeltaAngle.
float AngleOf(const Vector2& from, const Vector2& to) {
    Vector2 d = to - from;
    return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

void EndDrag(RecognizerState& s) {
    if (!s.dragging) return;
    s.dragging = false;
    DragGesture g;
    g.phase = Phase::Ended;
    g.index = s.dragFinger;
    if (Finger* f = FindFinger(s, s.dragFinger)) {
        g.position = f->pos;
        g.startPosition = f->start;
    } else {
        g.position = s.dragLast;
    }
    g.deltaMove = g.position - s.dragLast;
    s.dragLast = g.position;
    GestureRecognizer::OnDrag.Raise(g);
}

// Both fingers must still be in the list for a meaningful result, which is why FingerEnded calls
// EndPair before erasing; a missing finger reads as (0, 0).
void PairPoints(RecognizerState& s, Vector2& a, Vector2& b) {
    Finger* fa = FindFinger(s, s.pairA);
    Finger* fb = FindFinger(s, s.pairB);
    a = fa ? fa->pos : Vector2(0, 0);
    b = fb ? fb->pos : Vector2(0, 0);
}

// Ends the pair's pinch and twist; the swipe is reported when a finger lifts with a direction.
void EndPair(RecognizerState& s, bool fingerLifted) {
    // When both fingers lift in one frame, FingerEnded runs for each; the second call finds no
    // pair and stops here, so nothing is reported twice.
    if (!s.pair) return;
    Vector2 a, b;
    PairPoints(s, a, b);
    Vector2 mid = (a + b) * 0.5f;
    if (s.pinching) {
        // Cleared before the event goes out, so isPinching is already false when Ended is raised.
        s.pinching = false;
        PinchGesture g;
        g.phase = Phase::Ended;
        g.position = mid;
        g.startPosition = s.pairStartMid;
        g.Gap = glm::length(b - a);
        GestureRecognizer::OnPinch.Raise(g);
    }
    if (s.twisting) {
        s.twisting = false;
        TwistGesture g;
        g.phase = Phase::Ended;
        g.position = mid;
        g.startPosition = s.pairStartMid;
        g.TotalRotation = s.totalRotation;
        GestureRecognizer::OnTwist.Raise(g);
    }
    // A third finger also ends the pair, but with fingerLifted false, so it gives no swipe. A
    // direction of None means no move was ever long and fast enough.
    if (fingerLifted && s.swipe == SwipeState::Begun && s.swipeDirection != SwipeDirection::None) {
        SwipeGesture g;
        g.startPosition = s.pairStartMid;
        g.position = mid;
        g.move = mid - s.pairStartMid;
        g.direction = s.swipeDirection;
        g.velocity = s.swipeVelocity;
        s.swipe = SwipeState::Off;
        GestureRecognizer::OnSwipe.Raise(g);
    }
    s.swipe = SwipeState::Off;
    s.pair = false;
}

void SingleMotion(RecognizerState& s) {
    // single stays false after a second finger until all have lifted, so the finger left over from
    // a pair starts no drag, tap or long press.
    if (!s.single || s.fingers.size() != 1) return;
    Finger& f = s.fingers.front();
    const GestureSettings& cfg = GestureRecognizer::settings;
    float fromStart = glm::length(f.pos - f.start);
    f.maxMove = std::max(f.maxMove, fromStart);
    if (f.maxMove > cfg.tapMaxMove) s.tapPossible = false;
    // The values are copied out because listeners run in between; nothing below reads through f
    // after the first Raise.
    int id = f.id;
    Vector2 pos = f.pos, start = f.start;
    float downTime = f.downTime, maxMove = f.maxMove;
    bool ended = f.ended;

    // With a start distance of 5, a finger going from (100, 100) to (106, 100) gives Started with
    // a deltaMove of (6, 0); reaching (110, 100) next gives Updated with (4, 0).
    if (!s.dragging && fromStart >= cfg.dragStartDistance) {
        s.dragging = true;
        s.dragFinger = id;
        s.dragLast = pos;
        DragGesture g{Phase::Started, id, pos, start, pos - start};
        GestureRecognizer::OnDrag.Raise(g);
    } else if (s.dragging && s.dragFinger == id && pos != s.dragLast) {
        DragGesture g{Phase::Updated, id, pos, start, pos - s.dragLast};
        s.dragLast = pos;
        GestureRecognizer::OnDrag.Raise(g);
    }
    // A running drag does not prevent a long press; only maxMove counts. Once fired, it rules out
    // the tap for this touch.
    if (!s.longPressFired && !ended && maxMove <= cfg.longPressMaxMove &&
        Time::time - downTime >= cfg.longPressDuration) {
        s.longPressFired = true;
        s.tapPossible = false;
        GestureRecognizer::OnLongPress.Raise(LongPressGesture{id, pos, start});
    }
}

void PairMotion(RecognizerState& s) {
    if (!s.pair) return;
    const GestureSettings& cfg = GestureRecognizer::settings;
    Vector2 a, b;
    PairPoints(s, a, b);
    Vector2 mid = (a + b) * 0.5f;
    float gap = glm::length(b - a);

    // Pinch: the start threshold is slack; what lies beyond it is reported in the same frame.
    if (!s.pinching && std::abs(gap - s.refGap) >= cfg.pinchStartDistance) {
        s.pinching = true;
        // With refGap 100, slack 5 and a gap now of 112, lastGap becomes 105, so the block below
        // reports a Delta of 7 in this frame.
        s.lastGap = s.refGap + (gap > s.refGap ? cfg.pinchStartDistance : -cfg.pinchStartDistance);
        PinchGesture g;
        g.phase = Phase::Started;
        g.position = mid;
        g.startPosition = s.pairStartMid;
        g.Gap = gap;
        GestureRecognizer::OnPinch.Raise(g);
    }
    // Once started, the pinch goes on even if the gap returns to within the slack; going from 112
    // back to 103 gives a Delta of -9.
    if (s.pinching && s.pair && gap != s.lastGap) {
        PinchGesture g;
        g.phase = Phase::Updated;
        g.position = mid;
        g.startPosition = s.pairStartMid;
        g.Delta = gap - s.lastGap;
        g.Gap = gap;
        s.lastGap = gap;
        GestureRecognizer::OnPinch.Raise(g);
    }

    float angle = AngleOf(a, b);
    // Summing the shortest turns carries the total over the jump at 180: from 170 to -170 adds 20,
    // not -340. The total can thus pass a full circle.
    s.totalRotation += Mathf::DeltaAngle(s.lastAngle, angle);
    s.lastAngle = angle;
    if (!s.twisting && std::abs(s.totalRotation) >= cfg.twistStartAngle) {
        s.twisting = true;
        s.reportedRotation = s.totalRotation > 0 ? cfg.twistStartAngle : -cfg.twistStartAngle;
        TwistGesture g;
        g.phase = Phase::Started;
        g.position = mid;
        g.startPosition = s.pairStartMid;
        g.TotalRotation = s.totalRotation;
        GestureRecognizer::OnTwist.Raise(g);
    }
    if (s.twisting && s.pair && s.totalRotation != s.reportedRotation) {
        TwistGesture g;
        g.phase = Phase::Updated;
        g.position = mid;
        g.startPosition = s.pairStartMid;
        g.DeltaRotation = s.totalRotation - s.reportedRotation;
        g.TotalRotation = s.totalRotation;
        s.reportedRotation = s.totalRotation;
        GestureRecognizer::OnTwist.Raise(g);
    }

    // Swipe: the fingers' mean position is followed from where they started; every move long and
    // fast enough must point the same way.
    if (s.swipe == SwipeState::Waiting) {
        // Averages how far each finger went, not how far the midpoint did, so a symmetric pinch
        // also reaches Begun; its midpoint stays put and the check below then has nothing to
        // judge.
        float meanFromStart =
            (glm::length(a - s.pairStartA) + glm::length(b - s.pairStartB)) * 0.5f;
        if (meanFromStart >= cfg.swipeBeginDistance) s.swipe = SwipeState::Begun;
    }
    // Judged only when the midpoint has moved, so resting before the lift does not lower the
    // velocity already stored.
    if (s.swipe == SwipeState::Begun && mid != s.swipeLastMid) {
        s.swipeLastMid = mid;
        Vector2 move = mid - s.pairStartMid;
        float distance = glm::length(move);
        if (distance >= cfg.swipeMinDistance) {
            float elapsed = Time::time - s.pairStartTime;
            // Average speed since the pair formed: 150 pixels in 0.5 seconds is 300. With no time
            // elapsed it counts as infinite, which passes the speed test and avoids a division by
            // zero.
            float velocity = elapsed > 0 ? distance / elapsed : Mathf::Infinity;
            if (velocity >= cfg.swipeMinVelocity) {
                SwipeDirection d =
                    GestureRecognizer::DirectionOf(move, cfg.swipeDirectionTolerance);
                // A diagonal outside the tolerance, or a direction other than the one already
                // found, fails the swipe for the rest of this pair.
                if (d == SwipeDirection::None ||
                    (s.swipeDirection != SwipeDirection::None && d != s.swipeDirection)) {
                    s.swipe = SwipeState::Failed;
                    s.swipeDirection = SwipeDirection::None;
                } else {
                    s.swipeDirection = d;
                    s.swipeVelocity = velocity;
                }
            }
        }
    }
}

void FingerEnded(RecognizerState& s, int id) {
    Finger* fp = FindFinger(s, id);
    if (!fp) return;
    // A copy, since the events below are raised before the finger's position and times are last
    // used.
    Finger f = *fp;
    const GestureSettings& cfg = GestureRecognizer::settings;
    if (s.dragging && s.dragFinger == id) EndDrag(s);
    if (s.pair && (s.pairA == id || s.pairB == id)) {
        // Set before EndPair so that a cancelled touch gives no swipe; pinch and twist still get
        // their Ended.
        if (f.canceled) s.swipe = SwipeState::Failed;
        EndPair(s, true);
    }
    bool sole = s.single && s.fingers.size() == 1;
    float held = Time::time - f.downTime;
    GestureRecognizer::OnFingerUp.Raise(FingerUpEvent{id, f.pos, held});
    if (sole && s.tapPossible && !s.longPressFired && !f.canceled && held <= cfg.tapMaxDuration &&
        f.maxMove <= cfg.tapMaxMove)
        GestureRecognizer::OnTap.Raise(TapGesture{id, f.pos, f.start});
    std::erase_if(s.fingers, [id](const Finger& x) { return x.id == id; });
    if (s.fingers.empty()) {
        s.single = false;
        s.tapPossible = false;
        s.longPressFired = false;
    }
}

void FingerBegan(RecognizerState& s, const Touch& t) {
    if (s.fingers.empty()) {
        s.single = true;
        s.tapPossible = true;
        s.longPressFired = false;
    } else {
        s.single = false;
        s.tapPossible = false;
        EndDrag(s);
        // A third finger breaks the pair. Lifting it again does not restore the pair, as pairs are
        // formed only when a finger goes down.
        if (s.pair) {
            s.swipe = SwipeState::Failed;
            EndPair(s, false);
        }
    }
    Finger f;
    f.id = t.fingerId;
    f.start = f.pos = t.position;
    f.downTime = t.downTime;
    s.fingers.push_back(f);
    GestureRecognizer::OnFingerDown.Raise(FingerDownEvent{t.fingerId, t.position});
    if (s.fingers.size() == 2) {
        s.pair = true;
        s.pairA = s.fingers[0].id;
        s.pairB = s.fingers[1].id;
        // Taken from where the first finger is now, not where it went down, so its movement before
        // the pair does not count towards pinch, twist or swipe.
        s.pairStartA = s.fingers[0].pos;
        s.pairStartB = s.fingers[1].pos;
        s.pairStartMid = (s.pairStartA + s.pairStartB) * 0.5f;
        s.pairStartTime = Time::time;
        s.refGap = s.lastGap = glm::length(s.pairStartB - s.pairStartA);
        s.lastAngle = AngleOf(s.pairStartA, s.pairStartB);
        s.totalRotation = s.reportedRotation = 0;
        s.pinching = s.twisting = false;
        s.swipe = SwipeState::Waiting;
        s.swipeDirection = SwipeDirection::None;
        s.swipeVelocity = 0;
        s.swipeLastMid = s.pairStartMid;
    }
}

}  // namespace

void GestureRecognizer::Update() {
    RecognizerState& s = State();
    const auto& touches = Input::touches();

    // Where every known finger is now; one that vanished without an end counts as lifted.
    for (auto& f : s.fingers) {
        const Touch* t = Input::FindTouch(f.id);
        if (!t || t->phase == TouchPhase::Began) {
            f.ended = true;  // gone, or a new touch under a reused id
            continue;
        }
        f.pos = t->position;
        f.ended = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
        f.canceled = t->phase == TouchPhase::Canceled;
    }

    SingleMotion(s);
    PairMotion(s);

    // Ids are collected first because FingerEnded erases from the list being walked.
    std::vector<int> ended;
    for (auto& f : s.fingers)
        if (f.ended) ended.push_back(f.id);
    for (int id : ended) FingerEnded(s, id);

    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began) FingerBegan(s, t);
}

bool GestureRecognizer::isDragging() {
    return State().dragging;
}
bool GestureRecognizer::isPinching() {
    return State().pinching;
}
bool GestureRecognizer::isTwisting() {
    return State().twisting;
}

// Compares the unit vector's components with 1 - tolerance. At 0.2 the limit is 0.8: (100, 50) has
// x of about 0.89 and is Right, while (100, 100) has 0.71 on both axes and is None.
SwipeDirection GestureRecognizer::DirectionOf(const Vector2& move, float tolerance) {
    float length = glm::length(move);
    if (!(length > 0)) return SwipeDirection::None;
    Vector2 n = move / length;
    float minDot = Mathf::Clamp01(1.0f - tolerance);
    if (n.x >= minDot) return SwipeDirection::Right;
    if (-n.x >= minDot) return SwipeDirection::Left;
    if (n.y >= minDot) return SwipeDirection::Up;
    if (-n.y >= minDot) return SwipeDirection::Down;
    return SwipeDirection::None;
}

void GestureRecognizer::Reset(bool listenersAndSettings) {
    RecognizerState& s = State();
    // Gestures in progress are dropped without an Ended event.
    s = RecognizerState{};
    if (!listenersAndSettings) return;
    settings = GestureSettings{};
    OnFingerDown.Clear();
    OnFingerUp.Clear();
    OnTap.Clear();
    OnLongPress.Clear();
    OnDrag.Clear();
    OnPinch.Clear();
    OnTwist.Clear();
    OnSwipe.Clear();
}

}  // namespace engine
