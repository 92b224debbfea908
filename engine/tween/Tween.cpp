/*
 * Keeps the clock of one tween and turns a position in seconds into a loop, a time within that
 * loop and the callbacks due. Tweens::Update and Sequence both move a tween through Goto, which
 * waits out the delay, calls OnBegin once, and then has the subclass show the value through Apply.
 * Callbacks run in the middle of Goto and may kill the tween, so killed_ is tested again after
 * them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {

// The default ease is read at creation, so a later change of it leaves this tween as it is.
// Tweens::Update uses bornFrame_ to hold back the first step.
Tween::Tween(float duration)
    : duration_(std::max(0.0f, duration)),
      ease_(Tweens::defaultEase),
      bornFrame_(Time::frameCount) {}

Tween::~Tween() = default;

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    target_ = Ref<Object>(target);
    // Tells a tween that never had a target from one whose target was destroyed; TargetLost needs
    // the difference.
    hasTarget_ = target != nullptr;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    onStepComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return *this;
}

// Tweens::Update skips a paused tween, but Goto doesn't look at the flag, so a sequence still
// moves a paused step.
void Tween::Pause() {
    paused_ = true;
}
void Tween::Play() {
    paused_ = false;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Has to come before killed_ is set, because Complete and Goto do nothing on a killed tween.
    if (complete) Complete();
    killed_ = true;
    FireKill();
}

void Tween::FireKill() {
    if (killFired_) return;
    // Set before the call, so a callback that kills the tween again doesn't fire twice.
    killFired_ = true;
    if (onKill_) {
        auto fn = std::move(onKill_);
        fn();
    }
}

void Tween::Complete() {
    if (killed_ || completed_) return;
    // The 1e-4 margin is wider than Goto's tolerance, so no new loop begins: with no delay, a
    // duration of 2 and currentLoop_ 1, the tween stops at 3.9999.
    if (loops_ < 0) {
        // A tween that repeats forever has no end to jump to; it stops where the loop ends.
        Goto(delay_ + static_cast<double>(duration_) * (currentLoop_ + 1) - 1e-4);
        return;
    }
    Goto(delay_ + static_cast<double>(duration_) * loops_);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops || loops_ < 0) return duration_;
    return duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeLoops) const {
    float local = static_cast<float>(std::max(0.0, position_ - delay_));
    float total = Duration(true);
    if (loops_ >= 0) local = std::min(local, total);
    if (includeLoops || duration_ <= 0.0f) return local;
    // At the end of three loops of 2 seconds currentLoop_ is 2, so this gives 6 - 4 = 2, a full
    // loop rather than 0.
    return local - duration_ * static_cast<float>(currentLoop_);
}

bool Tween::IsTargeting(const Object* object) const {
    if (!object) return false;
    Object* t = target_.get();
    if (t == object) return true;
    if (auto* c = dynamic_cast<Component*>(t))
        if (static_cast<const Object*>(c->gameObject()) == object) return true;
    return ChildTargets(object);
}

// started_ stays true, so the next Goto neither reads the start values again nor waits out the
// delay.
void Tween::Rewind() {
    position_ = 0.0;
    currentLoop_ = 0;
    completedLoops_ = 0;
    completed_ = false;
    if (started_) Apply(0.0f);
}

void Tween::Goto(double position) {
    // Frame times summed up land a hair before or after an end; treat that hair as the end.
    constexpr double kEpsilon = 1e-5;
    if (killed_) return;
    if (TargetLost()) {
        killed_ = true;  // quietly: the object it moved is gone
        killFired_ = true;
        return;
    }
    position_ = std::max(0.0, position);
    if (!started_ && position_ + kEpsilon < delay_) return;
    double local = std::max(0.0, position_ - delay_);
    if (!started_) {
        started_ = true;
        OnBegin();
        if (onStart_) onStart_();
        if (killed_) return;
    }

    bool done = false;
    int loop = 0;
    float inLoop = 0.0f;
    // A zero duration is handled apart because the loop number below comes from a division by it.
    if (duration_ <= 0.0f) {
        done = loops_ >= 0;
        loop = 0;
        inLoop = 0.0f;
    } else {
        double total = static_cast<double>(duration_) * loops_;
        if (loops_ >= 0 && local + kEpsilon >= total) {
            done = true;
            loop = loops_ - 1;
            inLoop = duration_;
        } else {
            // With a duration of 0.5, local 1.2 gives loop 2 and 0.2 into it. The tolerance can
            // round up to a loop that is a hair away, hence the clamp to 0.
            loop = static_cast<int>(std::floor((local + kEpsilon) / duration_));
            inLoop =
                static_cast<float>(std::max(0.0, local - static_cast<double>(duration_) * loop));
        }
    }

    // A long step may cross several loop ends; each gets its final value and its callback in
    // order.
    while (loop > currentLoop_) {
        // Finish the loop that ends here before starting the next one.
        Apply(loopType_ == LoopType::Yoyo && currentLoop_ % 2 == 1 ? 0.0f : duration_);
        ++currentLoop_;
        completedLoops_ = currentLoop_;
        if (onStepComplete_) onStepComplete_();
        if (killed_) return;
        if (loopType_ == LoopType::Restart) OnLoopRestart();
    }
    if (loop < currentLoop_) currentLoop_ = loop;  // moved back by a parent running backwards

    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    // In the second Yoyo loop of 2 seconds, 0.5 into the loop shows 1.5. Two Yoyo loops therefore
    // finish at 0, the start value.
    float shown = duration_ <= 0.0f ? 0.0f : (backwards ? duration_ - inLoop : inLoop);
    Apply(shown);
    if (onUpdate_) onUpdate_();
    if (killed_) return;

    // A sequence keeps calling Goto on steps that have ended; completed_ stops their completion
    // callbacks from repeating.
    if (done && !completed_) {
        completed_ = true;
        completedLoops_ = std::max(completedLoops_, loops_);
        if (onStepComplete_) onStepComplete_();
        if (killed_) return;
        if (onComplete_) {
            // Copied, not moved as in FireKill, because a restarting or reversing parent can
            // complete this tween again.
            auto fn = onComplete_;
            fn();
        }
    } else if (!done) {
        completed_ = false;
    }
}

}  // namespace engine
