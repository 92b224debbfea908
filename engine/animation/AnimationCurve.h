#pragma once

#include <vector>

namespace engine {

enum class CurveInterpolation {
    Linear,  // straight lines between keys
    Smooth,  // cubic through the keys; inner keys take the slope of their neighbours, the first
             // and last key are flat, so a two-key curve eases in and out
    Step,    // holds each key's value until the next key
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key (Smooth only)
    float outTangent = 0.0f;  // slope leaving it
};

// A float over time from keys sorted by time. Before the first key it holds the first value,
// after the last key the last one.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(CurveInterpolation interpolation) : interpolation_(interpolation) {}

    // Adds a key (kept sorted; a key at an existing time replaces it). Smooth tangents are
    // recomputed.
    void AddKey(float time, float value);
    // Keys with the tangents given; no recomputation. Keys at a NaN time are left out (AddKey
    // ignores them too).
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    CurveInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(CurveInterpolation i);

    // Any float, NaN and infinities included, gives a value of the curve.
    float Evaluate(float time) const;
    // Recomputes the tangents of a Smooth curve from its keys.
    void SmoothTangents();

  private:
    std::vector<Keyframe> keys_;
    CurveInterpolation interpolation_ = CurveInterpolation::Smooth;
};

}  // namespace engine
