/*
 * Keeps keys in time order and finds the value at a time by binary search and interpolation
 * between the two keys around it. AddKey and SetInterpolation recompute the slopes, while SetKeys
 * leaves them as given, so a caller wanting smooth ones calls SmoothTangents afterwards.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AnimationCurve::AddKey(float time, float value) {
    if (std::isnan(time)) return;
    // Finds the first key at or after the time: either the one to overwrite or the place to
    // insert.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == time) {
        it->value = value;
    } else {
        keys_.insert(it, Keyframe{time, value, 0.0f, 0.0f});
    }
    SmoothTangents();
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // A NaN time has no place in the order and would break the sort.
    std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
    // Stable, so among keys of equal time the first given ends the segment before and the last
    // begins the one after.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

void AnimationCurve::SetInterpolation(CurveInterpolation i) {
    interpolation_ = i;
    SmoothTangents();
}

void AnimationCurve::SmoothTangents() {
    size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0.0f;
        // With keys (0, 0), (1, 2) and (2, 6), the middle slope is (6 - 0) / (2 - 0) = 3.
        if (i > 0 && i + 1 < n) {
            float dt = keys_[i + 1].time - keys_[i - 1].time;
            if (dt > 0.0f) slope = (keys_[i + 1].value - keys_[i - 1].value) / dt;
        }
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written so that a NaN time (which compares false with everything) takes the first key.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // Keys whose times are not in order (a NaN among them) must not move the search off the
    // ends.
    if (hi == keys_.begin()) return keys_.front().value;
    if (hi == keys_.end()) return keys_.back().value;
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    float s = (time - a.time) / dt;
    switch (interpolation_) {
        case CurveInterpolation::Step:
            return a.value;
        case CurveInterpolation::Linear:
            return a.value + (b.value - a.value) * s;
        case CurveInterpolation::Smooth: {
            float s2 = s * s, s3 = s2 * s;
            float h00 = 2 * s3 - 3 * s2 + 1;
            float h10 = s3 - 2 * s2 + s;
            float h01 = -2 * s3 + 3 * s2;
            float h11 = s3 - s2;
            // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. From 0
            // to 1 with flat ends, s = 0.25 gives about 0.156.
            return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
        }
    }
    return a.value;
}

}  // namespace engine
