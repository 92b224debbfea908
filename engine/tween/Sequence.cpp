/*
 * Lays tweens and callbacks out on one timeline and shows it at a given time. The building calls
 * keep one list sorted by start time and stretch the duration to cover it. Once Goto has begun the
 * sequence, Apply walks that list and moves the steps through their own Goto, and OnLoopRestart
 * winds them back between Restart loops.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Sequence::Sequence() : Tween(0.0f) {
    SetEase(Ease::Linear);
}

// A null tween stands for an interval or a callback, which has no nesting to check.
bool Sequence::Accepting(const TweenPtr& tween) {
    if (HasStarted()) {
        Log::Warning("A tween sequence can't take new steps once it runs");
        return false;
    }
    if (tween && (tween.get() == this || tween->IsNested())) {
        Log::Warning("A tween can be a step of only one sequence");
        return false;
    }
    return true;
}

void Sequence::Add(float at, const TweenPtr& tween) {
    if (tween->Loops() < 0) {
        Log::Warning("A tween that repeats forever runs once inside a sequence");
        tween->SetLoops(1);
    }
    // From here on Tweens::Update skips the tween and drops it from the running list; it moves
    // with this sequence instead.
    tween->nested_ = true;
    Item item;
    item.start = std::max(0.0f, at);
    item.tween = tween;
    // Keep the steps ordered by start time; equal starts stay in the order they were added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                                [](float s, const Item& i) { return s < i.start; });
    items_.insert(pos, std::move(item));
    // The length is measured now, so set delay and loops before adding the tween. Added at 3 with
    // a delay of 0.5 and two loops of 1 second, it ends at 5.5.
    float end = std::max(0.0f, at) + tween->Delay() + tween->Duration(true);
    SetDuration(std::max(duration(), end));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (!tween || !Accepting(tween)) return *this;
    lastStart_ = duration();
    Add(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (!tween || !Accepting(tween)) return *this;
    Add(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenPtr& tween) {
    if (!tween || !Accepting(tween)) return *this;
    Add(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!Accepting(nullptr)) return *this;
    // A Join after this runs beside the interval, not after it.
    lastStart_ = duration();
    SetDuration(duration() + std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration(), std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (!Accepting(nullptr)) return *this;
    float start = std::max(0.0f, at);
    Item item;
    item.start = start;
    item.callback = std::move(fn);
    auto pos = std::upper_bound(items_.begin(), items_.end(), start,
                                [](float s, const Item& i) { return s < i.start; });
    items_.insert(pos, std::move(item));
    SetDuration(std::max(duration(), start));
    return *this;
}

void Sequence::Apply(float loopTime) {
    bool forward = loopTime >= lastShown_;
    lastShown_ = loopTime;
    // Copy the handles: a callback may kill this sequence and with it the steps.
    auto items = items_;
    bool atEnd = loopTime >= duration();
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (!IsActive()) return;
        if (it.tween) {
            if (it.tween->TargetLost()) {
                // A step's object is gone: the whole sequence ends quietly, since its later
                // steps and callbacks were written for a scene that no longer is.
                MarkKilledQuietly();
                return;
            }
            if (loopTime >= it.start) {
                // Local time includes the step's delay. At the end of the timeline it is raised to
                // the step's full length, so that rounding can't leave the step just short.
                double local = static_cast<double>(loopTime) - it.start;
                if (atEnd)
                    local = std::max<double>(local, it.tween->Delay() + it.tween->Duration(true));
                it.tween->Goto(local);
            } else if (it.tween->HasStarted()) {
                it.tween->Goto(0.0f);  // running backwards past the step's start
            }
        } else if (forward && !items_[i].fired && loopTime >= it.start) {
            // Marked in items_ rather than in the copy, so the mark outlasts this call. A Yoyo
            // sequence doesn't clear it between loops.
            items_[i].fired = true;
            it.callback();
        }
    }
}

void Sequence::OnLoopRestart() {
    lastShown_ = 0.0f;
    // Last step first, so the earliest one writes last: with moves 0 to 5 and 5 to 9 on one value,
    // rewinding writes 5, then 0.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->fired = false;
        if (it->tween) it->tween->Rewind();
    }
}

// Lets Tweens::Kill find the whole sequence through one step's target.
bool Sequence::ChildTargets(const Object* object) const {
    for (auto& it : items_)
        if (it.tween && it.tween->IsTargeting(object)) return true;
    return false;
}

}  // namespace engine
