/*
 * Collects key and finger events as they arrive and turns them into a steady per-frame state.
 * Queue only stores events, after an optional filter; Update, meant to run once a frame, ages the
 * old touches, applies the stored batch and leaves some finger events for the next frame. The
 * getters read that state and don't change it. A touch capture is tracked beside it: one object
 * can hold the touches, and after a release the capture lasts until no finger is left.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

struct InputState {
    std::vector<InputEvent> queue;
    std::vector<Touch> touches;
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    Vector2 mouse{0, 0};
    std::function<bool(const InputEvent&)> filter;
    // The touches' holder; `captured` stays set after a release until the screen is clear.
    Ref<Object> holder;
    bool captured = false;
    bool releasing = false;
};

InputState& State() {
    static InputState s;
    static bool registered = [] {
        RegisterStaticReset(&s, [] { Input::Reset(); });
        return true;
    }();
    (void)registered;
    return s;
}

Touch* Find(std::vector<Touch>& touches, int finger) {
    for (auto& t : touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool Finished(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    // Codes out of range fall to slot 0, which Update skips and the key getters report as not
    // pressed.
    return i > 0 && i < kKeyCount ? i : 0;
}

}  // namespace

void Input::Queue(const InputEvent& event) {
    InputState& s = State();
    // A filter that returns true consumes the event, and it never reaches the queue.
    if (s.filter && s.filter(event)) return;
    s.queue.push_back(event);
}

void Input::SetEventFilter(std::function<bool(const InputEvent&)> filter) {
    State().filter = std::move(filter);
}

void Input::Update() {
    InputState& s = State();
    // A finished touch stays listed for the frame in which it ended, so readers can see its last
    // phase, and goes at the next Update.
    std::erase_if(s.touches, [](const Touch& t) { return Finished(t.phase); });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        t.timeHeld = Time::time - t.downTime;
    }
    s.down.fill(false);
    s.up.fill(false);

    std::vector<InputEvent> events;
    // Emptying the queue first lets the loop put postponed events back without visiting them
    // again; they also stay ahead of events queued later.
    events.swap(s.queue);
    // Fingers that went down or up in this frame: their later events wait for the next one.
    std::set<int> changed;
    for (const auto& e : events) {
        if (!e.isFinger()) {
            int k = KeyIndex(e.key);
            if (!k) continue;
            if (e.type == InputEvent::Type::KeyDown) {
                // Only a change from up to down counts, so key repeats don't raise it again. A
                // press and release in one batch set both down and up, with held false at the end.
                if (!s.held[k]) s.down[k] = true;
                s.held[k] = true;
            } else {
                if (s.held[k]) s.up[k] = true;
                s.held[k] = false;
            }
            continue;
        }
        // A quick tap with down and up in one batch shows as Began in this frame and Ended in the
        // next, instead of vanishing.
        if (changed.count(e.finger)) {
            s.queue.push_back(e);
            continue;
        }
        Touch* t = Find(s.touches, e.finger);
        switch (e.type) {
            case InputEvent::Type::FingerDown:
                if (t) {
                    // A second down for a finger already on the screen moves it.
                    if (t->position != e.position) {
                        t->deltaPosition += e.position - t->position;
                        t->position = e.position;
                        t->phase = TouchPhase::Moved;
                    }
                    break;
                }
                {
                    Touch n;
                    n.fingerId = e.finger;
                    n.position = n.startPosition = e.position;
                    n.phase = TouchPhase::Began;
                    n.downTime = Time::time;
                    s.touches.push_back(n);
                }
                changed.insert(e.finger);
                break;
            case InputEvent::Type::FingerMove:
                if (!t || t->position == e.position) break;
                // Deltas add up over the batch: moves from x 10 to 14 and then 20 leave a delta of
                // 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Moved;
                break;
            case InputEvent::Type::FingerUp:
            case InputEvent::Type::FingerCancel:
                // An up or cancel for a finger that isn't listed is ignored.
                if (!t) break;
                if (e.type == InputEvent::Type::FingerUp && t->position != e.position) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                }
                // An up takes the event's position first, while a cancel keeps the last known one.
                t->phase =
                    e.type == InputEvent::Type::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.insert(e.finger);
                break;
            default:
                break;
        }
    }
    // The mouse follows finger 0 and stays where it was last seen after that finger lifts.
    if (const Touch* t0 = Find(s.touches, 0)) s.mouse = t0->position;
    // Also ends a capture whose holder was destroyed without releasing it, once the last touch has
    // been removed.
    if (s.captured && (s.releasing || !s.holder) && s.touches.empty()) {
        s.captured = s.releasing = false;
        s.holder.reset();
    }
}

void Input::CaptureTouches(Object* holder) {
    InputState& s = State();
    s.holder = holder;
    // A null holder drops the capture at once, without waiting for the fingers to lift.
    s.captured = holder != nullptr;
    s.releasing = false;
}

void Input::ReleaseTouches(const Object* holder) {
    InputState& s = State();
    // Only the current holder can release; if it has been destroyed, any caller may.
    if (!s.captured || (s.holder && s.holder.get() != holder)) return;
    s.releasing = true;
    s.holder.reset();
    // With no touches there is nothing to wait for, so the capture ends here and not in the next
    // Update.
    if (s.touches.empty()) s.captured = s.releasing = false;
}

Object* Input::touchHolder() {
    InputState& s = State();
    // Can be null while touchesCaptured is still true, between a release and the last finger
    // leaving.
    return s.captured ? s.holder.get() : nullptr;
}

bool Input::touchesCaptured() {
    return State().captured;
}

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    auto& t = State().touches;
    // An index out of range gives a shared default touch, so the returned reference is valid
    // either way.
    if (index < 0 || index >= static_cast<int>(t.size())) return none;
    return t[index];
}

const std::vector<Touch>& Input::touches() {
    return State().touches;
}

const Touch* Input::FindTouch(int fingerId) {
    return Find(State().touches, fingerId);
}

bool Input::GetKey(KeyCode key) {
    return State().held[KeyIndex(key)] && KeyIndex(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().down[KeyIndex(key)] && KeyIndex(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().up[KeyIndex(key)] && KeyIndex(key);
}

Vector2 Input::mousePosition() {
    return State().mouse;
}

int Input::pendingEventCount() {
    return static_cast<int>(State().queue.size());
}

// Clears events, touches, keys, mouse and capture but leaves the event filter in place.
void Input::Reset() {
    InputState& s = State();
    s.queue.clear();
    s.touches.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.mouse = {0, 0};
    s.holder.reset();
    s.captured = s.releasing = false;
}

}  // namespace engine
