/*
 * Steps a factor between 0 and 1 each frame and sets the local position to the eased point between
 * two ends. Update waits out the delay, moves the factor by direction, lets the style handle the
 * ends, then calls Sample. Only the Once style arrives, which disables the component and runs the
 * callbacks. Play keeps the current factor, while Begin rewinds and starts from the object's
 * present position.
 */
#include "engine/gui/TweenPosition.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

void TweenPosition::Reset() {
    factor_ = forward_ ? 0.0f : 1.0f;
    elapsedDelay_ = 0.0f;
    finished_ = false;
}

void TweenPosition::Play(bool forward) {
    forward_ = forward;
    // Cleared before enabling so that OnEnable does not rewind: playing forward again at factor 1
    // arrives at once.
    finished_ = false;
    SetEnabled(true);
}

void TweenPosition::Sample(float t) {
    float e = Easing::Evaluate(method, Mathf::Clamp01(t));
    if (t >= 1.0f) {
        transform()->SetLocalPosition(to);
        return;
    }
    if (t <= 0.0f) {
        transform()->SetLocalPosition(from);
        return;
    }
    transform()->SetLocalPosition(from + (to - from) * e);
}

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, const Vector3& to) {
    auto* tw = go->GetComponent<TweenPosition>();
    if (!tw) tw = go->AddComponent<TweenPosition>();
    tw->from = go->transform()->localPosition();
    tw->to = to;
    tw->duration = duration;
    tw->forward_ = true;
    tw->Reset();
    tw->SetEnabled(true);
    return tw;
}

void TweenPosition::OnEnable() {
    if (finished_) Reset();
    startedFrame_ = Time::frameCount;
}

void TweenPosition::Update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    // A tween enabled during this frame starts counting in the next one.
    if (startedFrame_ == Time::frameCount && factor_ == (forward_ ? 0.0f : 1.0f)) dt = 0.0f;
    if (elapsedDelay_ < delay) {
        elapsedDelay_ += dt;
        if (elapsedDelay_ < delay) return;
        // Only time past the delay counts: with delay 0.5, 0.48 elapsed and dt 0.05, 0.03 remains.
        dt = elapsedDelay_ - delay;
    }
    float step = duration > 0.0f ? dt / duration : 1.0f;
    factor_ += forward_ ? step : -step;
    bool arrived = false;
    switch (style) {
        case Style::Once:
            // The tolerance absorbs rounding in the summed steps; snapping then makes Sample use
            // the exact end.
            if ((forward_ && factor_ >= 1.0f - 1e-5f) || (!forward_ && factor_ <= 1e-5f)) {
                factor_ = forward_ ? 1.0f : 0.0f;
                arrived = true;
            }
            break;
        case Style::Loop:
            // 1.3 wraps to 0.3; below, -0.2 wraps to 0.8 because its floor is -1.
            if (factor_ > 1.0f) factor_ -= std::floor(factor_);
            if (factor_ < 0.0f) factor_ -= std::floor(factor_);
            break;
        case Style::PingPong:
            if (factor_ > 1.0f) {
                factor_ = 2.0f - factor_;
                forward_ = false;
            } else if (factor_ < 0.0f) {
                factor_ = -factor_;
                forward_ = true;
            }
            break;
    }
    Sample(factor_);
    if (!arrived) return;
    // Settled before the callbacks, so one that calls Play is not undone afterwards.
    finished_ = true;
    SetEnabled(false);
    if (onFinished) {
        auto fn = onFinished;
        fn(this);
    }
    if (eventReceiver && !callWhenFinished.empty())
        eventReceiver->SendMessage(callWhenFinished, gameObject(),
                                   SendMessageOptions::DontRequireReceiver);
}

}  // namespace engine
