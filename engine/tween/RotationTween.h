#pragma once

#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

namespace engine {

// Turns a rotation to another along the shortest path (spherical interpolation; an overshooting
// ease turns past the end and back).
class RotationTween : public Tween {
  public:
    using Getter = std::function<Quaternion()>;
    using Setter = std::function<void(const Quaternion&)>;

    RotationTween(Getter getter, Setter setter, const Quaternion& end, float duration);

    const Quaternion& startValue() const { return start_; }
    const Quaternion& endValue() const { return end_; }

  protected:
    void OnBegin() override;
    void Apply(float loopTime) override;

  private:
    Getter get_;
    Setter set_;
    Quaternion start_ = Quat::identity;
    Quaternion end_;
};

}  // namespace engine
