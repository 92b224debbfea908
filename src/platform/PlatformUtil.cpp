/*
 * Answers which vendor and product the running build has, by combining PlatformAPI's record with
 * the multiplexer's configurations, and converts vendors to and from numbers and names.
 */
#include "src/platform/PlatformUtil.h"

#include <stdexcept>
#include <string>

#include "engine/json/Json.h"
#include "src/platform/PlatformAPI.h"
#include "src/platform/PlatformSettingsMultiplexer.h"

namespace vumo::platform {

Vendor PlatformUtil::ActiveVendor() {
    return PlatformAPI::Instance().GetRuntimePlatformData().Vendor();
}

std::shared_ptr<ProductInfo> PlatformUtil::ActiveProductInfo() {
    auto multiplexer = PlatformSettingsMultiplexer::Instance();
    // The instance is null after an unreadable resource and also once the application is quitting,
    // so late calls throw.
    if (!multiplexer) throw std::runtime_error("There is no product information.");
    return multiplexer->GetProductInfoFromPlatformData(
        PlatformAPI::Instance().GetRuntimePlatformData());
}

std::vector<Vendor> PlatformUtil::AllPlatforms() {
    std::vector<Vendor> all;
    // Unknown is included, as number 0.
    for (size_t i = 0; i < kVendorNames.size(); ++i) all.push_back(static_cast<Vendor>(i));
    return all;
}

Vendor PlatformUtil::IntToPlatform(int number) {
    // The number isn't checked against the list: 99 becomes a vendor that VendorName prints as
    // "99". Unknown converts back to 0, not to -1.
    return number == -1 ? Vendor::Unknown : static_cast<Vendor>(number);
}

int PlatformUtil::PlatformToInt(Vendor vendor) {
    return static_cast<int>(vendor);
}

Vendor PlatformUtil::PlatformFromString(std::string_view text) {
    for (size_t i = 0; i < kVendorNames.size(); ++i)
        if (engine::Json::EqualsIgnoreCase(kVendorNames[i], text)) return static_cast<Vendor>(i);
    throw std::invalid_argument("Invalid vendor: " + std::string(text));
}

}  // namespace vumo::platform
