/*
 * Scalar helpers for clamping, blending, stepping and wrapping. The angle functions work in
 * degrees and rest on DeltaAngle, which rests on Repeat, so a change to Repeat's wrapping reaches
 * them all.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// The result is not wrapped: from 350 to 10 at t = 1 gives 370.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target, so the step takes the short way: 350 towards 10 by
    // 5 gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor makes negatives wrap upwards: -30 with length 360 gives 330. The clamp absorbs
    // rounding error at the ends.
    float r = t - std::floor(t / length) * length;
    return Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 5 and length 3, Repeat gives 5 and the result is 3 - 2 = 1.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350, 340 becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value; the Epsilon term sets a floor for values near
    // zero.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}
float Abs(float f) {
    return std::fabs(f);
}
float Min(float a, float b) {
    return a < b ? a : b;
}
float Max(float a, float b) {
    return a > b ? a : b;
}
int RoundToInt(float f) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(f));
}
int FloorToInt(float f) {
    return static_cast<int>(std::floor(f));
}
int CeilToInt(float f) {
    return static_cast<int>(std::ceil(f));
}

}  // namespace engine::Mathf
