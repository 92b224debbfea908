/*
 * Declares scalar float maths, with angles in degrees. The blends that take t clamp it to 0..1,
 * except LerpUnclamped.
 */
#pragma once

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, far below the spacing of floats near 1, so it is no use as a general
// comparison tolerance.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = __builtin_inff();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// The t at which Lerp(a, b, t) gives value, clamped to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float value);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// t wrapped into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
float Sign(float f);  // 1 for zero and positive, -1 for negative
float Abs(float f);
float Min(float a, float b);
float Max(float a, float b);
int RoundToInt(float f);  // halves to even
int FloorToInt(float f);
int CeilToInt(float f);

}  // namespace engine::Mathf
