#include "desktop/web/WebDeviceInfo.h"

#include <cctype>
#include <cstdint>

#include "engine/backends/web/WebPage.h"

namespace desktop {

namespace {

// Browsers round what they tell of memory; without it, a tablet's worth is assumed.
constexpr int64_t kUnknownMemory = int64_t{2} * 1024 * 1024 * 1024;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string WebDeviceInfo::LanguageOf(const std::string& tag) {
    std::string language = Lower(tag.substr(0, tag.find_first_of("-_")));
    return language.empty() ? "en" : language;
}

std::string WebDeviceInfo::RegionOf(const std::string& tag) {
    // The region is the part of two letters or three digits after the language (and script).
    size_t at = tag.find_first_of("-_");
    while (at != std::string::npos) {
        const size_t end = tag.find_first_of("-_", at + 1);
        std::string part = tag.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        const bool letters = part.size() == 2 &&
                             std::isalpha(static_cast<unsigned char>(part[0])) &&
                             std::isalpha(static_cast<unsigned char>(part[1]));
        const bool digits = part.size() == 3 && std::isdigit(static_cast<unsigned char>(part[0]));
        if (letters || digits) {
            for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return part;
        }
        at = end;
    }
    return "";
}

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
    if (m == "getLanguage") return LanguageOf(engine::WebPage::LanguageTag());
    if (m == "getCountry") return RegionOf(engine::WebPage::LanguageTag());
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
