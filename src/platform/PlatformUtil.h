#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "src/platform/ProductInfo.h"
#include "src/platform/Vendor.h"

namespace vumo::platform {

// Vendors by number and name, and the active build's vendor and product configuration.
class PlatformUtil {
  public:
    static Vendor ActiveVendor();
    // Throws as PlatformSettingsMultiplexer::GetProductInfoFromPlatformData does, and
    // std::runtime_error when there is no product information at all.
    static std::shared_ptr<ProductInfo> ActiveProductInfo();
    static std::vector<Vendor> AllPlatforms();
    // -1 gives Unknown; any other number the vendor of that number.
    static Vendor IntToPlatform(int number);
    static int PlatformToInt(Vendor vendor);
    // The vendor whose name matches without regard to case; std::invalid_argument
    // ("Invalid vendor: ...") otherwise.
    static Vendor PlatformFromString(std::string_view text);
};

}  // namespace vumo::platform
