/*
 * Plays, blends and fades animation clips on a hierarchy of transforms. One player loop hook calls
 * UpdateAll, which runs Step on the live, active components. Step advances times and weights,
 * starts queued clips, collects due events, writes the blended pose, stops finished states and
 * only then sends the events; this order lets a clip's last pose show and lets handlers see it.
 * Play, CrossFade and Blend merely set the time, weight and fade fields of a state, and the next
 * Step acts on them. States are owned by states_ and looked up by name.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// After the tweens, so that a clip wins over a tween of the same joint, as poses are meant to.
constexpr int kAnimationHookOrder = 100;

std::vector<Ref<Animation>>& Registry() {
    static std::vector<Ref<Animation>> all;
    return all;
}

// The flag makes the first component constructed install the hook for the whole process; a second
// hook would step the clips twice per frame.
void EnsureHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    PlayerLoop::AddHook(
        FramePhase::Tweens, [] { Animation::UpdateAll(Time::deltaTime); }, kAnimationHookOrder);
}

// Maps the running time, which may lie far outside the clip, to a place within it. With length 2
// and time 2.5, Loop gives 0.5, PingPong 1.5 and the other modes 2.
float SampleTime(const AnimationState& s) {
    float len = s.length();
    if (len <= 0.0f) return 0.0f;
    switch (s.effectiveWrapMode()) {
        case WrapMode::Loop:
            return Mathf::Repeat(s.time, len);
        case WrapMode::PingPong:
            return Mathf::PingPong(s.time, len);
        default:
            return Mathf::Clamp(s.time, 0.0f, len);
    }
}

Vector3 Eval3(const AnimationCurve* c, float t) {
    return {c[0].Evaluate(t), c[1].Evaluate(t), c[2].Evaluate(t)};
}

// Weighted sums for one transform. Position, rotation and scale have their own weights because a
// clip may animate only some of them. The rotation starts at zero rather than identity since it is
// a sum.
struct Accumulator {
    float wPos = 0, wRot = 0, wScale = 0;
    Vector3 pos{0, 0, 0}, scale{0, 0, 0};
    Quaternion rot{0, 0, 0, 0};
    bool haveRot = false;
    Quaternion firstRot = Quat::identity;
};

}  // namespace

Animation::Animation() {
    EnsureHook();
    Registry().emplace_back(this);
}

Animation::~Animation() = default;

void Animation::UpdateAll(float deltaTime) {
    // Works on a copy because Step sends events, and a handler that creates an Animation would
    // grow the registry during the loop. Such a newcomer is first stepped in the next pass.
    auto all = Registry();
    for (auto& ref : all)
        if (Animation* a = ref.get(); a && a->isActiveAndEnabled()) a->Step(deltaTime);
    std::erase_if(Registry(), [](const Ref<Animation>& r) { return !r; });
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (!newClip) {
        Log::Warning("Animation on " + gameObject()->name() + ": no clip to add");
        return;
    }
    if (name.empty()) name = newClip->name;
    // A known name only gets its clip replaced: time, weight and speed stay, so a playing state
    // carries on with the new clip.
    if (AnimationState* s = Find(name)) {
        s->clip_ = std::move(newClip);
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = name;
    s->clip_ = std::move(newClip);
    s->wrapMode = wrapMode;
    states_.push_back(std::move(s));
}

bool Animation::AddClipFromResources(std::string_view name) {
    auto c = AnimationClip::Load("Animations/" + std::string(name));
    if (!c) return false;
    AddClip(c, std::string(name));
    return true;
}

// Destroys the state, so pointers to it from GetState or PlayQueued become invalid. Its queue
// entries go too, or RunQueue would later warn about a missing clip.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(queue_, [&](const Queued& q) { return q.name == name; });
    std::erase_if(states_,
                  [&](const std::unique_ptr<AnimationState>& s) { return s->name_ == name; });
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    AnimationState* s = Find(name);
    return s ? s->clip_ : nullptr;
}

AnimationState* Animation::Find(std::string_view name) const {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const {
    return Find(name);
}

std::vector<AnimationState*> Animation::states() const {
    std::vector<AnimationState*> out;
    for (auto& s : states_) out.push_back(s.get());
    return out;
}

// Returns null so that callers can warn and leave in one statement; in functions returning bool it
// converts to false.
AnimationState* Animation::Missing(std::string_view name, const char* what) const {
    Log::Warning(Format("Animation on {}: can't {} \"{}\", there is no clip of that name",
                        gameObject()->name(), what, name));
    return nullptr;
}

// A state already running keeps its time, so playing it again does not restart it. Clearing
// stopWhenFaded_ rescues a state that was fading out.
void Animation::StartState(AnimationState* s) {
    if (!s->enabled) {
        // A clip played backwards from rest starts at its end.
        if (s->speed < 0.0f && s->time <= 0.0f) s->time = s->length();
        s->enabled = true;
        // Marking the cursor fresh makes the start time itself count, so an event at exactly 0 is
        // sent when the clip starts there.
        s->eventCursor_ = s->time;
        s->eventCursorFresh_ = true;
        // Advance uses zero delta time in this frame, so the clip is first shown at its starting
        // time.
        s->startedFrame_ = Time::frameCount;
    }
    s->reachedEnd_ = false;
    s->stopWhenFaded_ = false;
}

void Animation::StopState(AnimationState* s) {
    s->enabled = false;
    s->time = 0.0f;
    s->weight = 0.0f;
    s->fadeSpeed_ = 0.0f;
    s->fadeTarget_ = 0.0f;
    s->stopWhenFaded_ = false;
    s->reachedEnd_ = false;
}

void Animation::StopOthers(AnimationState* keep, PlayMode mode, float fade) {
    for (auto& s : states_) {
        if (s.get() == keep || !s->enabled) continue;
        if (mode == PlayMode::StopSameLayer && s->layer != keep->layer) continue;
        if (fade <= 0.0f) {
            StopState(s.get());
        } else {
            s->fadeTarget_ = 0.0f;
            // Fade speed is weight per second: a fade of 0.25 s gives 4, so a weight of 1 is gone
            // in 0.25 s and one of 0.5 in half that.
            s->fadeSpeed_ = 1.0f / fade;
            s->stopWhenFaded_ = true;
        }
    }
}

bool Animation::Play(PlayMode mode) {
    if (!clip) {
        Log::Warning("Animation on " + gameObject()->name() + ": no default clip to play");
        return false;
    }
    if (!Find(clip->name)) AddClip(clip);
    return Play(clip->name, mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = Find(name);
    if (!s) return Missing(name, "play");
    queue_.clear();
    StopOthers(s, mode, 0.0f);
    StartState(s);
    s->weight = 1.0f;
    s->fadeTarget_ = 1.0f;
    s->fadeSpeed_ = 0.0f;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = Find(name);
    if (!s) return Missing(name, "cross-fade to");
    // A zero length would divide by zero below, so it becomes a plain Play.
    if (fadeLength <= 0.0f) return Play(name, mode);
    queue_.clear();
    // Must be read before StartState enables the state. A newly started clip fades in from 0,
    // while a running one goes on from its present weight without a jump.
    bool wasPlaying = s->enabled;
    StartState(s);
    if (!wasPlaying) s->weight = 0.0f;
    s->fadeTarget_ = 1.0f;
    s->fadeSpeed_ = 1.0f / fadeLength;
    StopOthers(s, mode, fadeLength);
    return true;
}

// Leaves the other states and the queue alone. A state blended to 0 is not marked for stopping, so
// it keeps running without effect on the pose until its clip ends or it is stopped.
bool Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = Find(name);
    if (!s) return Missing(name, "blend");
    bool wasPlaying = s->enabled;
    StartState(s);
    if (!wasPlaying) s->weight = 0.0f;
    if (fadeLength <= 0.0f) {
        s->weight = s->fadeTarget_ = targetWeight;
        s->fadeSpeed_ = 0.0f;
    } else {
        s->fadeTarget_ = targetWeight;
        s->fadeSpeed_ = 1.0f / fadeLength;
    }
    return true;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    AnimationState* s = Find(name);
    if (!s) return Missing(name, "queue");
    if (queue == QueueMode::PlayNow || !isPlaying()) {
        Play(name, mode);
        return s;
    }
    // A fade of 0 tells RunQueue to start this entry with Play instead of CrossFade.
    queue_.push_back({std::string(name), 0.0f, mode});
    return s;
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue,
                                           PlayMode mode) {
    AnimationState* s = Find(name);
    if (!s) return Missing(name, "queue");
    if (queue == QueueMode::PlayNow || !isPlaying()) {
        CrossFade(name, fadeLength, mode);
        return s;
    }
    queue_.push_back({std::string(name), fadeLength, mode});
    return s;
}

void Animation::Stop() {
    queue_.clear();
    for (auto& s : states_) StopState(s.get());
}

// Unlike Stop(), this keeps the queue, so if nothing else is holding it back the next entry starts
// in the following Step.
void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) StopState(s);
}

void Animation::Rewind() {
    for (auto& s : states_) {
        s->time = s->eventCursor_ = 0.0f;
        s->eventCursorFresh_ = true;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = Find(name)) {
        s->time = s->eventCursor_ = 0.0f;
        s->eventCursorFresh_ = true;
    }
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* s = Find(name);
    return s && s->enabled;
}

float Animation::GetFloat(std::string_view name) const {
    auto it = floatValues_.find(name);
    return it == floatValues_.end() ? 0.0f : it->second;
}

void Animation::BindFloat(std::string name, std::function<void(float)> fn) {
    floatBindings_[std::move(name)] = std::move(fn);
}

// Caches lookups by path. A cached target that was destroyed reads as null and is searched for
// again, as is a path that was not found, so a child added later is picked up.
Transform* Animation::Bind(const std::string& path) {
    if (path.empty()) return transform();
    auto it = bindings_.find(path);
    if (it != bindings_.end() && it->second) return it->second.get();
    Transform* t = transform()->Find(path);
    bindings_[path] = Ref<Transform>(t);
    return t;
}

void Animation::Advance(AnimationState* s, float dt) {
    if (s->startedFrame_ == Time::frameCount) dt = 0.0f;  // started during this frame
    s->reachedEnd_ = false;

    // Weight fades run on frame time, whatever the clip's speed.
    if (s->fadeSpeed_ > 0.0f) {
        s->weight = Mathf::MoveTowards(s->weight, s->fadeTarget_, s->fadeSpeed_ * dt);
        if (s->weight == s->fadeTarget_) s->fadeSpeed_ = 0.0f;
    }

    float len = s->length();
    float prev = s->time;
    s->time += dt * s->speed;
    WrapMode wrap = s->effectiveWrapMode();
    // An empty clip counts as finished at once, so it cannot hold up the queue.
    if (len <= 0.0f) {
        s->time = 0.0f;
        s->reachedEnd_ = true;
        return;
    }
    switch (wrap) {
        case WrapMode::Loop:
        case WrapMode::PingPong:
            // Loop time is not wrapped, so a changed whole number of lengths means an end was
            // passed: with length 2, going from 1.9 to 2.1 changes 0 to 1. The flag lasts one step
            // and lets RunQueue switch clips at the loop's end.
            if (std::floor(prev / len) != std::floor(s->time / len)) s->reachedEnd_ = true;
            break;
        case WrapMode::ClampForever:
            if ((s->speed >= 0.0f && s->time >= len) || (s->speed < 0.0f && s->time <= 0.0f))
                s->reachedEnd_ = true;
            break;
        default:
            // Time is held at the exact end so that ApplyPose writes the final pose before Step
            // stops the state.
            if (s->speed >= 0.0f && s->time >= len) {
                s->time = len;
                s->reachedEnd_ = true;
            } else if (s->speed < 0.0f && s->time <= 0.0f) {
                s->time = 0.0f;
                s->reachedEnd_ = true;
            }
            break;
    }
}

// The next entry waits until no enabled state is still under way; those at their end or fading out
// do not count. A started clip has reachedEnd_ cleared, so the loop then returns with the rest
// still queued. An entry whose clip is missing is passed over.
void Animation::RunQueue() {
    while (!queue_.empty()) {
        for (auto& s : states_)
            if (s->enabled && !s->reachedEnd_ && !s->stopWhenFaded_) return;
        Queued next = queue_.front();
        queue_.pop_front();
        // Starting it clears the queue; keep the ones behind it.
        std::deque<Queued> rest = std::move(queue_);
        queue_.clear();
        if (next.fade > 0.0f)
            CrossFade(next.name, next.fade, next.mode);
        else
            Play(next.name, next.mode);
        queue_ = std::move(rest);
    }
}

std::vector<std::pair<AnimationState*, AnimationEvent>> Animation::CollectDueEvents() {
    std::vector<std::pair<AnimationState*, AnimationEvent>> events;
    for (auto& sp : states_) {
        AnimationState* s = sp.get();
        // The cursor stays put for skipped states. In the first frame of a cross-fade the weight
        // is 0, so an event at time 0 is still pending and gets sent in the next frame, once the
        // weight has risen.
        if (!s->enabled || !s->clip_ || s->weight <= 0.0f || s->clip_->events.empty()) continue;
        // Events between the last pose's time and this one, in playing direction.
        float len = s->length();
        bool forward = s->speed >= 0.0f;
        // The span leaves out its start and includes its end, so an event exactly on the border of
        // two frames is sent once. A fresh cursor includes the start as well.
        float from = s->eventCursor_, to = s->time;
        bool fresh = s->eventCursorFresh_;
        WrapMode wrap = s->effectiveWrapMode();
        if (wrap == WrapMode::PingPong || len <= 0.0f) {
            // Back-and-forth clips carry no events.
        } else if (wrap == WrapMode::Loop) {
            // Events are repeated in each loop the span touches. With length 2 and a span from 1.8
            // to 2.3, an event at 0.1 misses in loop 0 but falls at 2.1 in loop 1 and is sent.
            float lo = forward ? from : to, hi = forward ? to : from;
            double loops0 = std::floor(static_cast<double>(lo) / len);
            double loops1 = std::floor(static_cast<double>(hi) / len);
            // A clip far shorter than a frame would pass thousands of loops (or more than an
            // int counts) in one step: its events are sent for the last few loops only.
            constexpr double kMaxLoopsPerStep = 16;
            if (!std::isfinite(loops0) || !std::isfinite(loops1) || std::fabs(loops1) > 1e9) {
                // An empty range, so no events are sent, and the conversions to int below stay
                // within bounds.
                loops0 = 1;
                loops1 = 0;
            } else if (loops1 - loops0 > kMaxLoopsPerStep) {
                loops0 = loops1 - kMaxLoopsPerStep;
            }
            int k0 = static_cast<int>(loops0), k1 = static_cast<int>(loops1);
            for (int k = k0; k <= k1; ++k)
                for (const AnimationEvent& e : s->clip_->events) {
                    float at = e.time + len * static_cast<float>(k);
                    bool in = forward ? ((fresh ? at >= lo : at > lo) && at <= hi)
                                      : (at >= lo && (fresh ? at <= hi : at < hi));
                    if (in) events.push_back({s, e});
                }
        } else {
            // ClampForever lets time run past the end. Once both ends clamp to the length the span
            // is empty, and an event at the very end is not repeated.
            from = Mathf::Clamp(from, 0.0f, len);
            to = Mathf::Clamp(to, 0.0f, len);
            for (const AnimationEvent& e : s->clip_->events) {
                bool in = forward ? ((fresh ? e.time >= from : e.time > from) && e.time <= to)
                                  : (e.time >= to && (fresh ? e.time <= from : e.time < from));
                if (in) events.push_back({s, e});
            }
        }
        s->eventCursor_ = s->time;
        s->eventCursorFresh_ = false;
    }
    return events;
}

// Sums the curves of the weighted states per transform, then writes each average once, so the
// result does not depend on one clip overwriting another.
void Animation::ApplyPose() {
    std::map<Transform*, Accumulator> pose;
    std::map<std::string, std::pair<float, float>, std::less<>> floats;  // weight, weighted sum
    for (auto& sp : states_) {
        AnimationState* s = sp.get();
        if (!s->enabled || !s->clip_ || s->weight <= 0.0f) continue;
        float t = SampleTime(*s);
        float w = s->weight;
        for (const TransformCurves& tc : s->clip_->transforms) {
            Transform* tr = Bind(tc.path);
            if (!tr) continue;
            Accumulator& acc = pose[tr];
            if (tc.hasPosition) {
                acc.pos += Eval3(tc.position, t) * w;
                acc.wPos += w;
            }
            if (tc.hasRotation) {
                Quaternion q = Quat::Euler(Eval3(tc.rotation, t));
                if (!acc.haveRot) {
                    acc.haveRot = true;
                    acc.firstRot = q;
                } else if (Quat::Dot(acc.firstRot, q) < 0.0f) {
                    // q and -q are the same rotation, but adding opposite signs would cancel out.
                    // Each is turned to the side of the first one.
                    q = -q;
                }
                acc.rot = Quaternion(acc.rot.w + q.w * w, acc.rot.x + q.x * w, acc.rot.y + q.y * w,
                                     acc.rot.z + q.z * w);
                acc.wRot += w;
            }
            if (tc.hasScale) {
                acc.scale += Eval3(tc.scale, t) * w;
                acc.wScale += w;
            }
        }
        for (const FloatCurve& fc : s->clip_->floats) {
            auto& f = floats[fc.name];
            f.first += w;
            f.second += fc.curve.Evaluate(t) * w;
        }
    }

    for (auto& [tr, acc] : pose) {
        if (acc.wPos > 0.0f) {
            Vector3 v = acc.pos / acc.wPos;
            // Below a total weight of 1 the current value keeps the remaining share: from 0
            // towards 4 with weight 0.25 gives 1. From 1 up the plain average is used, so weights
            // 1 and 0.5 on values 0 and 3 also give 1.
            tr->SetLocalPosition(
                acc.wPos >= 1.0f ? v : Vec3::LerpUnclamped(tr->localPosition(), v, acc.wPos));
        }
        if (acc.wRot > 0.0f) {
            Quaternion q = Quat::Normalize(acc.rot);
            tr->SetLocalRotation(acc.wRot >= 1.0f ? q
                                                  : Quat::Slerp(tr->localRotation(), q, acc.wRot));
        }
        if (acc.wScale > 0.0f) {
            Vector3 v = acc.scale / acc.wScale;
            tr->SetLocalScale(
                acc.wScale >= 1.0f ? v : Vec3::LerpUnclamped(tr->localScale(), v, acc.wScale));
        }
    }
    for (auto& [name, f] : floats) {
        // The divisor is above zero, since only states with positive weight add an entry.
        float v = f.second / f.first;
        float& current = floatValues_[name];
        current = f.first >= 1.0f ? v : current + (v - current) * f.first;
        if (auto it = floatBindings_.find(name); it != floatBindings_.end() && it->second)
            it->second(current);
    }
}

// Poses the enabled states at their present times, without advancing them or sending events.
void Animation::Sample() {
    ApplyPose();
}

void Animation::Step(float deltaTime) {
    for (auto& s : states_)
        if (s->enabled) Advance(s.get(), deltaTime);
    RunQueue();

    // The events due are counted first; they fire once the pose is set and ended states stop.
    const std::vector<std::pair<AnimationState*, AnimationEvent>> events = CollectDueEvents();
    ApplyPose();

    // Stopping resets time and weight, so it has to follow ApplyPose. Loop, PingPong and
    // ClampForever states do not stop on reaching an end, only when faded out.
    for (auto& s : states_) {
        if (!s->enabled) continue;
        WrapMode wrap = s->effectiveWrapMode();
        bool ended = s->reachedEnd_ && (wrap == WrapMode::Once || wrap == WrapMode::Default);
        bool fadedOut = s->stopWhenFaded_ && s->weight <= 0.0f;
        if (ended || fadedOut) StopState(s.get());
    }

    if (events.empty()) return;
    Ref<Animation> self(this);
    GameObject* go = gameObject();
    // The events are copies, so handlers may play, stop or remove clips meanwhile. The state
    // pointer is left unread here because its clip may be gone by then.
    for (auto& [state, e] : events) {
        if (!self) return;  // an event handler destroyed us
        MessageArg arg;
        switch (e.parameter) {
            case AnimationEvent::Parameter::String:
                arg = e.stringParameter;
                break;
            case AnimationEvent::Parameter::Float:
                arg = e.floatParameter;
                break;
            case AnimationEvent::Parameter::Int:
                arg = e.intParameter;
                break;
            case AnimationEvent::Parameter::None:
                break;
        }
        go->SendMessage(e.functionName, arg, SendMessageOptions::RequireReceiver);
    }
}

}  // namespace engine
