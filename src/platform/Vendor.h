#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vumo::platform {

// The distribution vendor one build serves (a store or a device maker). The name is what goes
// on the wire.
enum class Vendor : int32_t {
    Unknown = 0,
    iOS = 1,
    GooglePlay = 2,
    Kindle = 3,
    KindleFreeTime = 4,
    AmazonTeal = 5,
    SmartEducation = 6,
    Leapfrog = 7,
    Putao = 8,
    Thales = 9,
    WindowsStore = 10,
    WindowsPhone = 11,
    Bemobi = 12,
    Fingerprint = 13,
    Ziosk = 14,
    Panasonic = 15,
    SamsungStore = 16,
    Vanilla = 17,
    Timwe = 18,
    Appland = 19,
    Renxo = 20,
    Hatch = 21,
    Nextbook = 22,
    Turkcell = 23,
    LinuxServer = 24,
    macOS = 25,
    Windows = 26,
};

// Every vendor's name, by number.
inline constexpr std::array<std::string_view, 27> kVendorNames = {
    "Unknown",        "iOS",         "GooglePlay", "Kindle",    "KindleFreeTime", "AmazonTeal",
    "SmartEducation", "Leapfrog",    "Putao",      "Thales",    "WindowsStore",   "WindowsPhone",
    "Bemobi",         "Fingerprint", "Ziosk",      "Panasonic", "SamsungStore",   "Vanilla",
    "Timwe",          "Appland",     "Renxo",      "Hatch",     "Nextbook",       "Turkcell",
    "LinuxServer",    "macOS",       "Windows",
};

// The vendor's name; a number outside the list gives its decimal text, as an enumeration
// written by name does.
std::string VendorName(Vendor vendor);

}  // namespace vumo::platform
