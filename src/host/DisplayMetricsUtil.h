#pragma once

#include <cstdint>

namespace vumo::orvix {

// Screen density buckets.
enum class ResolutionType : int32_t { ldpi = 0, mdpi = 1, hdpi = 2, xhdpi = 3 };

class DisplayMetricsUtil {
  public:
    // The bucket of a screen's dots per inch (0 counts as 160).
    static ResolutionType ResolutionOf(float dpi);
    static ResolutionType CurrentResolution();
};

}  // namespace vumo::orvix
