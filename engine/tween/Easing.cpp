/*
 * Maps a time to the progress along a chosen easing curve, and translates between curves and their
 * names. Evaluate clamps the time, answers both ends directly and only then picks a formula, so
 * the formulas see nothing but times strictly between 0 and 1. The bounce curves share OutBounce,
 * and both name lookups search kNames. No call changes any state.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;
// InOutBack halves its curve's height, so it needs a larger constant, about 2.595, to keep a dip
// of about 0.1.
constexpr float kBackInOut = kBackOvershoot * 1.525f;

// Four parabolas joined where they reach 1. As n is d squared, the first gets there at t = 1 / d.
// Each later one is shifted to its lowest point and raised so that both its ends are at 1. For t =
// 0.5 the second applies: t * d is 1.375, 0.125 short of 1.5, giving 0.015625 + 0.75 = 0.765625.
// Changing one constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A new curve needs a row here as well as a case in Evaluate; without the row Name calls it
// "Linear" and FromName cannot find it. The array size must equal the number of rows: a larger one
// adds a pair with an empty name, which FromName would match.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    using std::cos, std::pow, std::sin, std::sqrt;
    constexpr float pi = Mathf::PI;
    t = Mathf::Clamp01(t);
    // The end points are exact for every curve, whatever rounding the formulas do.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - cos(t * pi / 2.0f);
        case Ease::OutSine:
            return sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // An Out curve is its In curve turned about the middle, 1 - In(1 - t): t = 0.25 gives
            // 1 - 0.5625 = 0.4375.
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The first half is In(2t) / 2, hence the factor 2 here and 4, 8 and 16 for the higher
            // powers; the second is 1 - In(2 - 2t) / 2. They meet at 0.5, and t = 0.75 gives 1 -
            // 0.25 / 2 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * pow(t, 4.0f) : 1.0f - pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * pow(t, 5.0f) : 1.0f - pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            // Near t = 0 this tends to 2^-10, about 0.001, not 0; the exact 0 comes from the early
            // return. OutExpo has the same gap below 1.
            return pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (sqrt(1.0f - pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0. The result passes 1 before settling, about 1.088 at t = 0.5, so
            // callers must accept values outside 0 to 1.
            float u = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f
                       ? (pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) /
                             2.0f
                       : (pow(2.0f * t - 2.0f, 2.0f) *
                              ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) +
                          2.0f) /
                             2.0f;
        case Ease::InElastic:
            // The sine repeats every 0.3 of t, and the offset 10.75 puts it at -1 when t = 1, so
            // that the negated product ends at 1.
            return -pow(2.0f, 10.0f * t - 10.0f) * sin((t * 10.0f - 10.75f) * (2.0f * pi / 3.0f));
        case Ease::OutElastic:
            return pow(2.0f, -10.0f * t) * sin((t * 10.0f - 0.75f) * (2.0f * pi / 3.0f)) + 1.0f;
        case Ease::InOutElastic: {
            // At t = 0.5 the sine's angle is -1.125 * c, a quarter turn back, so the sine is -1
            // and both halves give 0.5. The offset 11.125 and this constant must change together.
            constexpr float c = 2.0f * pi / 4.5f;
            return t < 0.5f
                       ? -(pow(2.0f, 20.0f * t - 10.0f) * sin((20.0f * t - 11.125f) * c)) / 2.0f
                       : (pow(2.0f, -20.0f * t + 10.0f) * sin((20.0f * t - 11.125f) * c)) / 2.0f +
                             1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a whole bounce into half the time and height: t = 0.25 gives (1 -
            // 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value with no case above, which then moves linearly, in step with the name
    // that Name falls back to.
    return t;
}

// The match is exact, including case: "inquad" gives nullopt.
std::optional<Ease> Easing::FromName(std::string_view name) {
    for (auto& [e, n] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

std::string_view Easing::Name(Ease ease) {
    for (auto& [e, n] : kNames)
        if (e == ease) return n;
    return "Linear";
}

}  // namespace engine
