#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens, intervals and callbacks on one timeline. Appended steps run one after another, joined
// ones beside the step before. A step starts where the one before it left the value, because
// each tween reads its start value only when its slot begins. Build it in the frame it is made;
// steps added after it started are refused. The sequence's own ease is not used.
class Sequence : public Tween {
  public:
    Sequence();

    // The tween (already made by a Tweens factory) runs after everything so far.
    Sequence& Append(const TweenPtr& tween);
    // Runs beside the step appended last, starting with it.
    Sequence& Join(const TweenPtr& tween);
    // Runs from `at` seconds into the sequence.
    Sequence& Insert(float at, const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    int StepCount() const { return static_cast<int>(items_.size()); }

  protected:
    void Apply(float loopTime) override;
    void OnLoopRestart() override;
    bool ChildTargets(const Object* object) const override;

  private:
    struct Item {
        float start = 0.0f;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    bool Accepting(const TweenPtr& tween);
    void Add(float at, const TweenPtr& tween);

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
    float lastShown_ = 0.0f;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
