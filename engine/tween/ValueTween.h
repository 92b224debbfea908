#pragma once

#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Vector4 TweenLerp(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return Color::LerpUnclamped(a, b, t);
}
}  // namespace detail

// A tween of any value that can be read and written through two functions: floats, vectors and
// colours. The start value is read when the delay is over, so tweens that follow one another
// start where the one before ended.
template <class T>
class ValueTween : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration),
          get_(std::move(getter)),
          set_(std::move(setter)),
          endInput_(end),
          end_(end) {}

    // Starts from this value instead of the current one.
    ValueTween& From(const T& start) {
        from_ = start;
        hasFrom_ = true;
        return *this;
    }
    // The end value is an offset from the start value.
    ValueTween& SetRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    // A new end value; a running tween continues from where it is now towards it.
    void ChangeEndValue(const T& end) {
        endInput_ = end;
        if (HasStarted()) {
            start_ = get_();
            end_ = relative_ ? start_ + endInput_ : endInput_;
        }
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

  protected:
    void OnBegin() override {
        start_ = hasFrom_ ? from_ : get_();
        end_ = relative_ ? start_ + endInput_ : endInput_;
    }
    void Apply(float loopTime) override {
        float d = duration();
        float t = d > 0.0f ? loopTime / d : 1.0f;
        float e = Easing::Evaluate(ease(), t);
        if (t >= 1.0f) {
            set_(end_);  // exactly the end value, not a sum that rounds near it
            return;
        }
        if (t <= 0.0f) {
            set_(start_);
            return;
        }
        set_(detail::TweenLerp(start_, end_, e));
    }

  private:
    Getter get_;
    Setter set_;
    T endInput_;
    T from_{};
    T start_{};
    T end_;
    bool hasFrom_ = false;
    bool relative_ = false;
};

}  // namespace engine
