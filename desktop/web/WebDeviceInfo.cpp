#include "desktop/web/WebDeviceInfo.h"

#include <cstdint>

#include "desktop/LanguageTag.h"
#include "engine/backends/web/WebPage.h"

namespace desktop {

namespace {

// Browsers round what they tell of memory; without it, a tablet's worth is assumed.
constexpr int64_t kUnknownMemory = int64_t{2} * 1024 * 1024 * 1024;

}  // namespace

engine::HostValue WebDeviceInfo::Answer(const engine::HostCall& call) {
    const std::string& m = call.name;
    if (m == "totalMemory") {
        const int64_t memory = engine::WebPage::DeviceMemory();
        return memory > 0 ? memory : kUnknownMemory;
    }
    // A page is never told how much is free; the browser reclaims a tab before it runs short.
    if (m == "availableMemory") {
        const int64_t memory = engine::WebPage::DeviceMemory();
        return (memory > 0 ? memory : kUnknownMemory) / 2;
    }
    if (m == "isLowMemory") return false;
    if (m == "hasCamera" || m == "hasFrontCamera" || m == "hasRearCamera") return false;
    if (m == "getLanguage") return LanguageTag::Language(engine::WebPage::LanguageTag());
    if (m == "getCountry") return LanguageTag::Region(engine::WebPage::LanguageTag());
    if (m == "getTimeZone") {
        std::string zone = engine::WebPage::TimeZone();
        return zone.empty() ? std::string("UTC") : zone;
    }
    if (m == "getManufacturer" || m == "getBrand" || m == "getBoard") {
        std::string platform = engine::WebPage::PlatformName();
        return platform.empty() ? std::string("unknown") : platform;
    }
    if (m == "getArchitecture") return std::string("wasm32");
    if (m == "getOSVersion") return int32_t{0};
    return DesktopDeviceInfo::Answer(call);
}

}  // namespace desktop
