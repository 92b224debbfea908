#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {

class Sequence;
class Tweens;

enum class LoopType {
    Restart,  // every loop runs from the start to the end
    Yoyo,     // every second loop runs backwards
};

// One running animation of a value over time. Made by the Tweens factories, which keep it alive
// until it completes or is killed; the shared pointer they return is only needed to change or
// query it later. Setters return the tween, so that calls chain:
//   Tweens::LocalMoveY(panel, -790, 0.3f)->SetEase(Ease::OutBack).SetDelay(0.4f);
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Seconds of waiting before the first loop starts; start values are read when it ends.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops < 0 repeats forever (never completes).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The object the tween belongs to, for Tweens::Kill(target). When the target is destroyed
    // the tween ends quietly, without callbacks. Transform tweens set it themselves.
    Tween& SetTarget(Object* target);
    Tween& SetId(std::string id);
    // Runs on real (unscaled) frame time instead of game time.
    Tween& SetUpdate(bool ignoreTimeScale);

    Tween& OnStart(std::function<void()> fn);         // when the delay is over
    Tween& OnUpdate(std::function<void()> fn);        // after every step
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Tween& OnComplete(std::function<void()> fn);      // once, at the end of the last loop
    Tween& OnKill(std::function<void()> fn);          // once, when killed or done

    void Pause();
    void Play();
    // Ends the tween. complete = true first jumps to the end (with its callbacks).
    void Kill(bool complete = false);
    // Jumps to the end of the last loop and fires the completion callbacks.
    void Complete();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return nested_; }

    float Duration(bool includeLoops = true) const;  // without the delay; infinite loops count once
    float Delay() const { return delay_; }
    float Elapsed(bool includeLoops = true) const;  // without the delay
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    Ease ease() const { return ease_; }
    const std::string& id() const { return id_; }
    Object* target() const { return target_.get(); }
    bool hasTarget() const { return hasTarget_; }
    // True for the target itself and, when the target is a component, for its game object.
    bool IsTargeting(const Object* object) const;

  protected:
    explicit Tween(float duration);

    // Reads the start values; called once, when the delay is over.
    virtual void OnBegin() {}
    // Shows the value at loopTime seconds into a loop (0..duration); loops run forwards here.
    virtual void Apply(float loopTime) = 0;
    // A new loop restarts (Restart loops only).
    virtual void OnLoopRestart() {}
    // Whether a nested tween in this one targets the object.
    virtual bool ChildTargets(const Object*) const { return false; }

    void SetDuration(float seconds) { duration_ = seconds; }
    float duration() const { return duration_; }
    // Moves to a position in seconds from creation (delay included).
    void Goto(double position);
    // Back to the state before its first loop, start values kept (for a restarting parent).
    void Rewind();
    bool HasStarted() const { return started_; }
    bool TargetLost() const { return hasTarget_ && !target_; }
    void MarkKilledQuietly() {
        killed_ = true;
        killFired_ = true;
    }

  private:
    friend class Sequence;
    friend class Tweens;
    void FireKill();

    float duration_ = 0.0f;
    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    bool ignoreTimeScale_ = false;
    std::string id_;
    Ref<Object> target_;
    bool hasTarget_ = false;

    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    double position_ = 0.0;  // seconds since it started counting, delay included
    int currentLoop_ = 0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool killFired_ = false;
    bool nested_ = false;
    int bornFrame_ = 0;
    unsigned generation_ = 0;  // the library's generation it was made in
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
