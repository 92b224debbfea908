#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Easing.h"

namespace engine {

// Moves its object's local position from `from` to `to` over `duration` seconds while it is
// enabled, and disables itself when it arrives (so "finished" reads as "not enabled"). Enabling
// it again continues from where it stopped; Reset rewinds it to the start without moving
// anything, so that the next run starts at `from`.
class TweenPosition : public Behaviour {
  public:
    enum class Style { Once, Loop, PingPong };

    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease method = Ease::Linear;
    Style style = Style::Once;
    bool ignoreTimeScale = false;
    std::function<void(TweenPosition*)> onFinished;
    Ref<GameObject> eventReceiver;  // told `callWhenFinished` with the tween's object
    std::string callWhenFinished;

    // 0 at `from`, 1 at `to`.
    float factor() const { return factor_; }
    bool isPlaying() const { return enabled() && !finished_; }
    void Reset();
    // Plays towards `to` (forward) or back towards `from`.
    void Play(bool forward = true);
    // Moves to the position at factor t now.
    void Sample(float t);

    // Makes (or finds) the tween on an object and starts it from where the object is now.
    static TweenPosition* Begin(GameObject* go, float duration, const Vector3& to);

    void OnEnable() override;
    void Update() override;

  private:
    float factor_ = 0.0f;
    float elapsedDelay_ = 0.0f;
    bool forward_ = true;
    bool finished_ = false;
    int startedFrame_ = -1;
};

}  // namespace engine
