/*
 * Sorts screen density into four buckets by its ratio to 160 dpi.
 */
#include "src/host/DisplayMetricsUtil.h"

#include "engine/graphics/Screen.h"

namespace vumo::orvix {

ResolutionType DisplayMetricsUtil::ResolutionOf(float dpi) {
    float ratio = (dpi == 0 ? 160.0f : dpi) / 160.0f;
    // Each bound belongs to the lower bucket: 240 dpi gives 1.5, hence hdpi; 0 gives mdpi.
    if (ratio > 1.5f) return ResolutionType::xhdpi;
    if (ratio > 1.0f) return ResolutionType::hdpi;
    if (ratio > 0.75f) return ResolutionType::mdpi;
    return ResolutionType::ldpi;
}

ResolutionType DisplayMetricsUtil::CurrentResolution() {
    return ResolutionOf(engine::Screen::dpi());
}

}  // namespace vumo::orvix
