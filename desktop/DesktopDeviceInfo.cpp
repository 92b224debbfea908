/*
 * Answers questions about the device from what Linux offers: /proc, /sys, /dev, uname and the
 * environment. Answer picks the method by the call's name, and the system sources are read again
 * on each call, with nothing cached here. A source that can't be read gives a fallback such as 0,
 * "unknown" or "UTC" rather than an error.
 */
#include "desktop/DesktopDeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/InstallId.h"
#include "engine/core/Application.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"

namespace desktop {

namespace {

// The key is given without its colon. A line "MemTotal: 2048 kB" gives 2048 * 1024 = 2097152.
int64_t MemInfoBytes(const std::string& key) {
    std::ifstream in("/proc/meminfo");
    std::string name, unit;
    int64_t kb = 0;
    // Expects three words a line. One without a unit shifts the reading and ends the loop, so only
    // keys above the first such line can be found.
    while (in >> name >> kb >> unit)
        if (name == key + ":") return kb * 1024;
    return 0;
}

std::string FirstLine(const std::string& path, const std::string& fallback) {
    std::ifstream in(path);
    std::string line;
    if (std::getline(in, line) && !line.empty()) return line;
    return fallback;
}

// The app's version as the host reports it: "1.2.3" gives 10203.
int VersionCode(const std::string& version) {
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    // at may equal the size: for "1." it points at the terminator, which atoi reads as 0. Parts
    // left out stay 0, so "2.5" gives 20500.
    for (int i = 0; i < 3 && at <= version.size(); ++i) {
        parts[i] = std::atoi(version.c_str() + at);
        size_t dot = version.find('.', at);
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    // Two digits each for the second and third part; both must stay below 100, or "1.100.0" would
    // equal "2.0.0" at 20000.
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

}  // namespace

int64_t DesktopDeviceInfo::TotalMemory() {
    return MemInfoBytes("MemTotal");
}
int64_t DesktopDeviceInfo::AvailableMemory() {
    return MemInfoBytes("MemAvailable");
}

bool DesktopDeviceInfo::IsLowMemory() {
    int64_t total = TotalMemory(), available = AvailableMemory();
    // An unreadable total counts as not low.
    if (total <= 0) return false;
    // Low means under a twentieth of the memory or under 256 MiB. The twentieth is the larger
    // limit only above 5 GiB in total.
    return available < total / 20 || available < int64_t{256} * 1024 * 1024;
}

std::string DesktopDeviceInfo::LocaleName() {
    // The first variable that is set and not empty wins, in the order POSIX gives them for
    // messages.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

std::string DesktopDeviceInfo::Language() {
    std::string locale = LocaleName();
    // "de_AT.UTF-8" gives "de". "C.UTF-8" is cut to "C", which the next line turns into "en".
    std::string language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") return "en";
    return language;
}

std::string DesktopDeviceInfo::Country() {
    std::string locale = LocaleName();
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return "";
    // In "de_AT.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 letters, "AT",
    // are taken. Without a dot or @ the length is huge and substr stops at the end.
    return locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
}

std::string DesktopDeviceInfo::TimeZone() {
    // TZ may start with a colon, which isn't part of the zone's name.
    if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
    std::string named = FirstLine("/etc/timezone", "");
    if (!named.empty()) return named;
    std::error_code ec;
    // The link's target carries the name: "/usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris",
    // 9 being the length of "zoneinfo/".
    std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    size_t at = target.find("zoneinfo/");
    if (!ec && at != std::string::npos) return target.substr(at + 9);
    return "UTC";
}

std::string DesktopDeviceInfo::Architecture() {
    struct utsname u {};
    return ::uname(&u) == 0 ? u.machine : "unknown";
}

int DesktopDeviceInfo::OSVersion() {
    struct utsname u {};
    // atoi stops at the first dot, so kernel release "6.8.0" gives 6.
    return ::uname(&u) == 0 ? std::atoi(u.release) : 0;
}

bool DesktopDeviceInfo::HasCamera() {
    std::error_code ec;
    // With ec, an unreadable /dev gives an empty loop instead of an exception. rfind from position
    // 0 tests for a name that starts with "video".
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec))
        if (entry.path().filename().string().rfind("video", 0) == 0) return true;
    return false;
}

std::string DesktopDeviceInfo::InstalledApps(const std::string& appListJson) {
    engine::JsonValue list;
    try {
        list = engine::Json::Parse(appListJson);
    } catch (const engine::JsonError& e) {
        throw engine::HostException(std::string("org.json.JSONException: ") + e.what());
    }
    if (!list.is_array()) throw engine::HostException("org.json.JSONException: not an array");
    // Entries are changed in place, so their order and other fields survive; those that aren't
    // objects stay as they are. Only the app's own identifier is marked installed.
    for (auto& app : list) {
        if (!app.is_object()) continue;
        std::string id = app.value("bundle_id", "");
        app["installed"] = id == engine::Application::identifier;
    }
    return engine::Json::Compact(list);
}

engine::HostValue DesktopDeviceInfo::Answer(const engine::HostCall& call) {
    const std::string& m = call.name;
    if (m == "totalMemory") return TotalMemory();
    if (m == "availableMemory") return AvailableMemory();
    if (m == "isLowMemory") return IsLowMemory();
    if (m == "getAppVersionName") return engine::Application::version;
    if (m == "getAppVersionCode")
        return static_cast<int32_t>(VersionCode(engine::Application::version));
    if (m == "getAppDisplayName") return std::string("Vumo Tiko");
    if (m == "getAppStoreName") return std::monostate{};  // not installed from a store
    if (m == "hasCamera" || m == "hasFrontCamera") return HasCamera();
    if (m == "hasRearCamera") return false;  // a desktop's camera faces its player
    if (m == "getInstalledAppsWithPackageNames") return InstalledApps(StringArg(call, 1));
    if (m == "getLanguage") return Language();
    if (m == "getCountry") return Country();
    if (m == "getTimeZone") return TimeZone();
    if (m == "getAndroidId") return InstallId::Get();
    if (m == "getManufacturer") return FirstLine("/sys/class/dmi/id/sys_vendor", "unknown");
    if (m == "getBrand") return FirstLine("/sys/class/dmi/id/board_vendor", "unknown");
    if (m == "getArchitecture") return Architecture();
    if (m == "getBoard") return FirstLine("/sys/class/dmi/id/board_name", "unknown");
    if (m == "getOSVersion") return static_cast<int32_t>(OSVersion());
    NoSuchMethod(call);
}

}  // namespace desktop
