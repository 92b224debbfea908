#include "engine/tween/RotationTween.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

RotationTween::RotationTween(Getter getter, Setter setter, const Quaternion& end, float duration)
    : Tween(duration),
      get_(std::move(getter)),
      set_(std::move(setter)),
      end_(Quat::Normalize(end)) {}

void RotationTween::OnBegin() {
    start_ = Quat::Normalize(get_());
    // q and -q are the same rotation; pick the end on the near side so the turn is the short one.
    if (Quat::Dot(start_, end_) < 0.0f) end_ = -end_;
}

void RotationTween::Apply(float loopTime) {
    float d = duration();
    float t = d > 0.0f ? loopTime / d : 1.0f;
    if (t >= 1.0f) {
        set_(end_);
        return;
    }
    float e = Easing::Evaluate(ease(), t);
    float cosTheta = Quat::Dot(start_, end_);
    if (cosTheta > 0.9995f) {
        set_(Quat::Normalize(start_ * (1.0f - e) + end_ * e));
        return;
    }
    float theta = std::acos(glm::clamp(cosTheta, -1.0f, 1.0f));
    float s = std::sin(theta);
    Quaternion q = start_ * (std::sin((1.0f - e) * theta) / s) + end_ * (std::sin(e * theta) / s);
    set_(Quat::Normalize(q));
}

}  // namespace engine
