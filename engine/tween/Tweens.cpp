/*
 * Makes tweens for transforms and values, keeps them alive in one running list and advances them
 * once a frame. The factories wrap a getter and a setter in a tween and pass it to Register, which
 * also hooks Update into the player loop on first use. Update moves the tweens through Goto, kills
 * those that completed and sweeps out the dead and the nested. Since callbacks may make, kill or
 * clear tweens at any point, code that can fire them walks a copy of the list.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The state shared by all the static methods. Clear raises generation, which is how an Update in
// progress notices that its copy of the list is out of date.
struct Library {
    std::vector<TweenPtr> running;
    int hookId = 0;
    bool initialized = false;
    unsigned generation = 1;
};

// A local static is built on the first call, so tweens made during static initialisation find it
// ready.
Library& Lib() {
    static Library lib;
    return lib;
}

// Runs at every Register but does its work once, until Clear(true) resets initialized. The hook
// reads the frame times when it is called, so it passes those of the current frame.
void EnsureStarted() {
    Library& lib = Lib();
    if (lib.initialized) return;
    lib.initialized = true;
    lib.hookId = PlayerLoop::AddHook(
        FramePhase::Tweens, [] { Tweens::Update(Time::deltaTime, Time::unscaledDeltaTime); });
    static int key;
    RegisterStaticReset(&key, [] { Tweens::Clear(true); });
}

// The lambdas hold a plain pointer to the transform. Setting it as the target is what lets Goto
// see that the transform is gone before it calls them, so a new transform factory should come
// through here or call SetTarget itself. To has already registered the tween.
template <class T>
std::shared_ptr<ValueTween<T>> TransformTween(Transform* t, std::function<T()> get,
                                              std::function<void(const T&)> set, const T& to,
                                              float duration) {
    auto tw = Tweens::To<T>(std::move(get), std::move(set), to, duration);
    tw->SetTarget(t);
    return tw;
}

}  // namespace

// The list's shared pointer keeps the tween alive, so callers may drop theirs. A tween registered
// by a callback during Update isn't in that call's copy and gets its first step in a later one.
void Tweens::Register(const TweenPtr& tween) {
    EnsureStarted();
    tween->generation_ = Lib().generation;
    Lib().running.push_back(tween);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Move(Transform* t, const Vector3& to, float duration) {
    return TransformTween<Vector3>(
        t, [t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, to,
        duration);
}
// The setter reads the whole position again at each step and replaces x alone. That way MoveX,
// MoveY and MoveZ can run on one transform at the same time without undoing one another.
std::shared_ptr<ValueTween<float>> Tweens::MoveX(Transform* t, float to, float duration) {
    return TransformTween<float>(
        t, [t] { return t->position().x; },
        [t](const float& v) {
            Vector3 p = t->position();
            p.x = v;
            t->SetPosition(p);
        },
        to, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::MoveY(Transform* t, float to, float duration) {
    return TransformTween<float>(
        t, [t] { return t->position().y; },
        [t](const float& v) {
            Vector3 p = t->position();
            p.y = v;
            t->SetPosition(p);
        },
        to, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::MoveZ(Transform* t, float to, float duration) {
    return TransformTween<float>(
        t, [t] { return t->position().z; },
        [t](const float& v) {
            Vector3 p = t->position();
            p.z = v;
            t->SetPosition(p);
        },
        to, duration);
}
std::shared_ptr<ValueTween<Vector3>> Tweens::LocalMove(Transform* t, const Vector3& to,
                                                       float duration) {
    return TransformTween<Vector3>(
        t, [t] { return t->localPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); },
        to, duration);
}
// As with MoveX, the other two axes are read fresh at each step, here from the local position.
std::shared_ptr<ValueTween<float>> Tweens::LocalMoveX(Transform* t, float to, float duration) {
    return TransformTween<float>(
        t, [t] { return t->localPosition().x; },
        [t](const float& v) {
            Vector3 p = t->localPosition();
            p.x = v;
            t->SetLocalPosition(p);
        },
        to, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::LocalMoveY(Transform* t, float to, float duration) {
    return TransformTween<float>(
        t, [t] { return t->localPosition().y; },
        [t](const float& v) {
            Vector3 p = t->localPosition();
            p.y = v;
            t->SetLocalPosition(p);
        },
        to, duration);
}
std::shared_ptr<ValueTween<float>> Tweens::LocalMoveZ(Transform* t, float to, float duration) {
    return TransformTween<float>(
        t, [t] { return t->localPosition().z; },
        [t](const float& v) {
            Vector3 p = t->localPosition();
            p.z = v;
            t->SetLocalPosition(p);
        },
        to, duration);
}

// A RotationTween isn't a ValueTween, so it can't go through TransformTween; the target and the
// registration are set here by hand.
std::shared_ptr<RotationTween> Tweens::RotateQuaternion(Transform* t, const Quaternion& to,
                                                        float duration) {
    auto tw = std::make_shared<RotationTween>([t] { return t->rotation(); },
                                              [t](const Quaternion& q) { t->SetRotation(q); }, to,
                                              duration);
    tw->SetTarget(t);
    Register(tw);
    return tw;
}
std::shared_ptr<RotationTween> Tweens::LocalRotateQuaternion(Transform* t, const Quaternion& to,
                                                             float duration) {
    auto tw = std::make_shared<RotationTween>([t] { return t->localRotation(); },
                                              [t](const Quaternion& q) { t->SetLocalRotation(q); },
                                              to, duration);
    tw->SetTarget(t);
    Register(tw);
    return tw;
}
// From 0 to 350 degrees about one axis, Shortest turns 10 degrees backwards, while Euler mode runs
// the angle through all 350. A full turn of 360 needs Euler mode, since as a quaternion its end is
// the same rotation as its start.
TweenPtr Tweens::Rotate(Transform* t, const Vector3& eulers, float duration, RotateMode mode) {
    if (mode == RotateMode::Shortest) return RotateQuaternion(t, Quat::Euler(eulers), duration);
    return TransformTween<Vector3>(
        t, [t] { return t->eulerAngles(); }, [t](const Vector3& e) { t->SetEulerAngles(e); },
        eulers, duration);
}
TweenPtr Tweens::LocalRotate(Transform* t, const Vector3& eulers, float duration, RotateMode mode) {
    if (mode == RotateMode::Shortest)
        return LocalRotateQuaternion(t, Quat::Euler(eulers), duration);
    return TransformTween<Vector3>(
        t, [t] { return t->localEulerAngles(); },
        [t](const Vector3& e) { t->SetLocalEulerAngles(e); }, eulers, duration);
}
std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform* t, const Vector3& to,
                                                   float duration) {
    return TransformTween<Vector3>(
        t, [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, to,
        duration);
}
std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform* t, float to, float duration) {
    return Scale(t, Vector3(to, to, to), duration);
}

// The colour is fetched again for each write, so changes made to red, green and blue during the
// fade are kept. No target is set here; the caller adds one with SetTarget.
std::shared_ptr<ValueTween<float>> Tweens::Fade(std::function<Color()> getter,
                                                std::function<void(const Color&)> setter,
                                                float alpha, float duration) {
    auto get = getter;
    return To<float>([get] { return get().a; },
                     [get, setter](const float& a) {
                         Color c = get();
                         c.a = a;
                         setter(c);
                     },
                     alpha, duration);
}

// Registered while still empty, so add the steps before the next Update. An empty sequence has no
// duration, completes as soon as Update reaches it and then takes no more steps.
SequencePtr Tweens::CreateSequence() {
    auto s = std::make_shared<Sequence>();
    Register(s);
    return s;
}

// The interval gives the sequence its length and fn runs on completion. With a delay of 0 or less
// that is the next Update. Killing the returned tween cancels the call, while Kill(true) makes it
// at once.
TweenPtr Tweens::DelayedCall(float delay, std::function<void()> fn) {
    auto s = CreateSequence();
    s->AppendInterval(delay);
    s->OnComplete(std::move(fn));
    return s;
}

// A nested step is skipped here but found through its sequence, so one matching step ends the
// whole sequence, counted as one. Killed tweens stay in the list until Update sweeps them out.
int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // A copy, because the completion and kill callbacks may register new tweens and so move the
    // list's storage.
    auto copy = Lib().running;
    for (auto& t : copy)
        if (t->IsActive() && !t->nested_ && t->IsTargeting(target)) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

// Compares the ids of top-level tweens only; an id given to a step inside a sequence isn't looked
// at.
int Tweens::KillById(std::string_view id, bool complete) {
    int n = 0;
    auto copy = Lib().running;
    for (auto& t : copy)
        if (t->IsActive() && !t->nested_ && t->id() == id) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int Tweens::KillAll(bool complete) {
    int n = 0;
    // Tweens made by callbacks during this call aren't in the copy and live on.
    auto copy = Lib().running;
    for (auto& t : copy)
        if (t->IsActive() && !t->nested_) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

// A paused tween doesn't count here, though Kill and TweensOf still find it. A sequence counts
// when one of its steps has the target.
bool Tweens::IsTweening(const Object* target) {
    for (auto& t : Lib().running)
        if (t->IsPlaying() && !t->nested_ && t->IsTargeting(target)) return true;
    return false;
}

int Tweens::PlayingCount() {
    int n = 0;
    for (auto& t : Lib().running)
        if (t->IsPlaying() && !t->nested_) ++n;
    return n;
}

// Unlike PlayingCount, this includes paused tweens.
int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : Lib().running)
        if (t->IsActive() && !t->nested_) ++n;
    return n;
}

// For a step inside a sequence the result holds the sequence, not the step. A null target gives an
// empty list.
std::vector<TweenPtr> Tweens::TweensOf(const Object* target) {
    std::vector<TweenPtr> out;
    for (auto& t : Lib().running)
        if (t->IsActive() && !t->nested_ && t->IsTargeting(target)) out.push_back(t);
    return out;
}

// Restores the settings but leaves tweens that are already running alone.
void Tweens::Init() {
    EnsureStarted();
    defaultEase = Ease::OutQuad;
    timeScale = 1.0f;
}

void Tweens::Clear(bool destroy) {
    Library& lib = Lib();
    auto running = std::move(lib.running);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    lib.running.clear();
    for (auto& t : running) {
        // Quietly: clearing is not an ending any callback should react to.
        t->killed_ = true;
        // Marks the kill callback as already fired, so a caller who still holds the tween can't
        // set it off with Kill.
        t->killFired_ = true;
    }
    ++lib.generation;
    if (destroy) {
        // Without the hook nothing calls Update each frame; clearing initialized lets the next
        // Register install a new one.
        if (lib.hookId) PlayerLoop::RemoveHook(lib.hookId);
        lib.hookId = 0;
        lib.initialized = false;
        defaultEase = Ease::OutQuad;
        timeScale = 1.0f;
    }
}

bool Tweens::IsInitialized() {
    return Lib().initialized;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    Library& lib = Lib();
    unsigned generation = lib.generation;
    // Walked instead of the live list, since callbacks may add to that. The shared pointers also
    // keep each tween alive while its own callbacks run.
    auto snapshot = lib.running;
    for (auto& t : snapshot) {
        if (lib.generation != generation) return;  // cleared by a callback
        if (!t->IsActive() || t->nested_ || t->paused_) continue;
        // timeScale applies to unscaled tweens as well: a frame of 0.02 seconds at timeScale 0.5
        // moves either kind by 0.01.
        float step = (t->ignoreTimeScale_ ? unscaledDeltaTime : deltaTime) * timeScale;
        // The frame's time had already passed when the tween was made in it.
        if (t->bornFrame_ == Time::frameCount && !t->HasStarted() && t->position_ == 0.0)
            step = 0.0f;
        // Called even when step is 0, so a tween without a delay reads its start value and fires
        // OnStart in the frame it was made.
        t->Goto(t->position_ + step);
        // Completion alone doesn't end a tween; it is killed here, so OnKill follows OnComplete.
        // The IsActive test leaves out one that a callback has already killed.
        if (t->completed_ && t->IsActive()) {
            t->killed_ = true;
            t->FireKill();
        }
    }
    if (lib.generation != generation) return;
    // Swept after the walk. Nested tweens leave the list too, as their sequence now holds them.
    std::erase_if(lib.running, [](const TweenPtr& t) { return !t->IsActive() || t->nested_; });
}

}  // namespace engine
