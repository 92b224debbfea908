/*
 * Turns a vendor into its name by index: 2 gives "GooglePlay", 27 gives "27".
 */
#include "src/platform/Vendor.h"

namespace vumo::platform {

std::string VendorName(Vendor vendor) {
    auto n = static_cast<int32_t>(vendor);
    if (n >= 0 && n < static_cast<int32_t>(kVendorNames.size()))
        return std::string(kVendorNames[n]);
    return std::to_string(n);
}

}  // namespace vumo::platform
