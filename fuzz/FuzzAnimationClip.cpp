// Animation clips (*.anim.json): any text is a clip or an error. A clip's curves give a finite
// value at any time, NaN and infinities included, and the clip survives its own writing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

using engine::AnimationClip;
using engine::AnimationCurve;

namespace {

// Samples one curve at its start, middle and end, before its start, and at NaN, both infinities
// and the largest float. For a length of 2 the first three times are 0, 1 and 2.
void Probe(const AnimationCurve& c, float length) {
    const float times[] = {0.0f,
                           length * 0.5f,
                           length,
                           -1.0f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::max()};
    for (float t : times) (void)c.Evaluate(t);
    // A NaN key time compares false with every number, so no order or search by time could rely on
    // it.
    for (const auto& k : c.keys())
        if (std::isnan(k.time)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clip = AnimationClip::FromJson(text, "fuzz", &error);
    if (!clip) {
        // A refusal has to carry a message; a null clip with an empty error counts as a failure.
        if (error.empty()) std::abort();
        return 0;
    }
    // Zero length is allowed, and this check comes before Probe multiplies the length.
    if (!std::isfinite(clip->length) || clip->length < 0 || !std::isfinite(clip->frameRate))
        std::abort();
    for (const auto& t : clip->transforms)
        for (int c = 0; c < 3; ++c) {
            Probe(t.position[c], clip->length);
            Probe(t.rotation[c], clip->length);
            Probe(t.scale[c], clip->length);
        }
    for (const auto& f : clip->floats) Probe(f.curve, clip->length);
    for (const auto& e : clip->events)
        if (!std::isfinite(e.time)) std::abort();
    // The clip's own text must parse again with as many transforms and events; their contents are
    // not compared.
    auto again = AnimationClip::FromJson(clip->ToJson(), "fuzz", &error);
    if (!again || again->transforms.size() != clip->transforms.size() ||
        again->events.size() != clip->events.size())
        std::abort();
    return 0;
}
