#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves. Each maps 0 to 0 and 1 to 1; the back and elastic curves overshoot
// in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
  public:
    // The eased fraction for a linear fraction t (clamped to 0..1).
    static float Evaluate(Ease ease, float t);
    // "OutQuint", "InOutSine", "Linear": the enumerator's own name, for data files.
    static std::optional<Ease> FromName(std::string_view name);
    static std::string_view Name(Ease ease);
};

}  // namespace engine
