/*
 * Passes requests on to Java classes of the Android host and keeps flags for what has been asked
 * to show. The handles to those classes are fetched on first use and kept in members, so a method
 * reaches the host through an accessor such as NativeBridge() or DeviceInfoClass(). Device
 * questions go to the engine or to the device-info class, screens and tiles to the bridge, and
 * events to the analytics and attribution objects. Messages coming back by name set the readiness
 * flags.
 */
#include "src/host/Native.h"

#include <cmath>

#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/core/Application.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/json/JsonError.h"
#include "src/host/Controller.h"
#include "src/host/ParentalLock.h"
#include "src/host/Service.h"
#include "src/host/Version.h"
#include "src/platform/PlatformAPI.h"

namespace vumo::orvix {

using engine::JavaClass;
using engine::JavaObject;
using engine::JsonValue;
using platform::PlatformAPI;
using platform::PlatformData;

// Ties message names to the handlers that set the readiness flags. The name is a string of its
// own, so renaming a handler does not change the message it answers to.
ENGINE_MESSAGE_TABLE(Native, engine::Behaviour,
                     {"OnSettingsTileReadyToShow", &Native::OnSettingsTileReadyToShow},
                     {"OnParentsWebViewReadyToShow", &Native::OnParentsWebViewReadyToShow},
                     {"OnPromoWebViewReadyToShow", &Native::OnPromoWebViewReadyToShow},
                     {"OnPromoTileReadyToShow", &Native::OnPromoTileReadyToShow})

namespace {

const PlatformData& Data() {
    return PlatformAPI::Instance().GetRuntimePlatformData();
}

// Cuts blanks, tabs and line ends from both ends; a text made of nothing else gives "".
std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The device facts that use this are reported as text, not as booleans.
const char* TrueFalse(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// ---- Host handles ----

JavaObject Native::InstanceOf(const char* className) {
    // The class handle goes as soon as the field is read, also when reading fails.
    JavaClass cls(className);
    return cls.GetStatic<JavaObject>("INSTANCE");
}

// Looked up once and then reused for this component's life. If the lookup throws, the member stays
// null and the next call tries again.
JavaObject& Native::Activity() {
    if (m_AndroidActivity.IsNull()) {
        JavaClass player(engine::AndroidBridge::kPlayerClass);
        m_AndroidActivity = player.GetStatic<JavaObject>("currentActivity");
    }
    return m_AndroidActivity;
}

// The class handle is made at the first question and owned here, so the returned reference is good
// as long as this component lives.
JavaClass& Native::DeviceInfoClass() {
    if (!m_AndroidDeviceInfo) m_AndroidDeviceInfo = std::make_unique<JavaClass>(kDeviceInfoClass);
    return *m_AndroidDeviceInfo;
}

JavaClass& Native::DebugClass() {
    if (!m_AndroidDebug) m_AndroidDebug = std::make_unique<JavaClass>(kLoggingClass);
    return *m_AndroidDebug;
}

// Like Activity(), the singleton is read from its INSTANCE field once; a null or failed read is
// not remembered, so a later call asks again.
JavaObject& Native::NativeBridge() {
    if (m_AndroidNativeBridge.IsNull()) m_AndroidNativeBridge = InstanceOf(kNativeBridgeClass);
    return m_AndroidNativeBridge;
}

JavaObject& Native::AnalyticsManager() {
    if (m_AndroidAnalyticsManager.IsNull()) m_AndroidAnalyticsManager = InstanceOf(kAnalyticsClass);
    return m_AndroidAnalyticsManager;
}

JavaObject& Native::Adjust() {
    if (m_AndroidAdjust.IsNull()) m_AndroidAdjust = InstanceOf(kAdjustClass);
    return m_AndroidAdjust;
}

// ---- Device facts ----

int64_t Native::TotalMemory() {
    return DeviceInfoClass().CallStatic<int64_t>("totalMemory", Activity());
}

int64_t Native::AvailableMemory() {
    return DeviceInfoClass().CallStatic<int64_t>("availableMemory", Activity());
}

std::string Native::LowMemory() {
    return TrueFalse(DeviceInfoClass().CallStatic<bool>("isLowMemory", Activity()));
}

std::string Native::BundleId() const {
    return engine::Application::identifier;
}
std::string Native::UrlScheme() const {
    return engine::Application::identifier;
}

std::string Native::BundleVersion() {
    return DeviceInfoClass().CallStatic<std::string>("getAppVersionName", Activity());
}

std::string Native::BundleVersionCode() {
    return std::to_string(DeviceInfoClass().CallStatic<int32_t>("getAppVersionCode", Activity()));
}

std::string Native::DisplayName() {
    return DeviceInfoClass().CallStatic<std::string>("getAppDisplayName", Activity());
}

// Trimming serves only the test for a blank name: "  " falls back to the display name, while " Foo
// " is returned with its spaces.
std::string Native::AnalyticsName() {
    const auto& name = Data().AnalyticsName();
    if (name && !Trimmed(*name).empty()) return *name;
    return DisplayName();
}

// Package names other than these two pass through unchanged, and no installer stays no value, so a
// caller can tell "unknown store" from "none reported".
std::optional<std::string> Native::StoreNameOf(const std::optional<std::string>& installer) {
    if (!installer) return std::nullopt;
    if (*installer == "com.amazon.venezia") return "Amazon";
    if (*installer == "com.android.vending") return "GooglePlay";
    return installer;
}

std::optional<std::string> Native::AppStoreName() {
    return StoreNameOf(
        DeviceInfoClass().CallStatic<std::optional<std::string>>("getAppStoreName", Activity()));
}

// Whatever is neither carrier data nor local network, being offline included, counts as "NONE".
std::string Native::InternetConnectionType() const {
    switch (engine::Application::internetReachability) {
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "DATA";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "WIFI";
        default:
            return "NONE";
    }
}

std::string Native::Language() {
    return DeviceInfoClass().CallStatic<std::string>("getLanguage");
}
std::string Native::Region() {
    return DeviceInfoClass().CallStatic<std::string>("getCountry");
}
// Language "en" and region "US" give "en-US"; each call asks the host twice, as nothing is cached.
std::string Native::Locale() {
    return Language() + "-" + Region();
}
// Holds exactly one entry, the current locale.
std::vector<std::string> Native::PreferredLanguages() {
    return {Locale()};
}
std::string Native::TimeZone() {
    return DeviceInfoClass().CallStatic<std::string>("getTimeZone");
}
std::string Native::VendorId() {
    return DeviceInfoClass().CallStatic<std::string>("getAndroidId");
}

// The host answers with an integer, which becomes its decimal text.
std::string Native::OperatingSystemVersion() {
    return std::to_string(DeviceInfoClass().CallStatic<int32_t>("getOSVersion"));
}

std::string Native::Manufacturer() {
    return DeviceInfoClass().CallStatic<std::string>("getManufacturer");
}
std::string Native::Brand() {
    return DeviceInfoClass().CallStatic<std::string>("getBrand");
}
std::string Native::AndroidDeviceArchitecture() {
    return DeviceInfoClass().CallStatic<std::string>("getArchitecture");
}
std::string Native::AndroidBoard() {
    return DeviceInfoClass().CallStatic<std::string>("getBoard");
}

std::string Native::DeviceModel() const {
    return engine::SystemInfo::deviceModel();
}
std::string Native::DeviceName() const {
    return engine::SystemInfo::deviceName();
}

bool Native::HasCamera() {
    return DeviceInfoClass().CallStatic<bool>("hasCamera", Activity());
}
bool Native::HasFrontCamera() {
    return DeviceInfoClass().CallStatic<bool>("hasFrontCamera", Activity());
}
bool Native::HasRearCamera() {
    return DeviceInfoClass().CallStatic<bool>("hasRearCamera", Activity());
}

// The camera entry is the one fact here that needs a host call, so a failure of that call passes
// to the caller and no partial object is returned.
JsonValue Native::PlatformFeatures() {
    JsonValue features = JsonValue::object();
    features["Accelerometer"] = TrueFalse(engine::SystemInfo::supportsAccelerometer());
    features["Gyroscope"] = TrueFalse(engine::SystemInfo::supportsGyroscope());
    features["Location Service"] = TrueFalse(engine::SystemInfo::supportsLocationService());
    features["Vibration"] = TrueFalse(engine::SystemInfo::supportsVibration());
    features["Has Camera"] = TrueFalse(HasCamera());
    return features;
}

std::string Native::OrientationName(engine::ScreenOrientation orientation) {
    switch (orientation) {
        case engine::ScreenOrientation::Portrait:
            return "Portrait";
        case engine::ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case engine::ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case engine::ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case engine::ScreenOrientation::AutoRotation:
            return "AutoRotation";
        default:
            return "Unknown";
    }
}

float Native::ScreenDensity() const {
    return engine::Screen::dpi();
}
engine::ScreenOrientation Native::ScreenOrientation() const {
    return engine::Screen::orientation();
}
int Native::ScreenHeight() const {
    return engine::Screen::height();
}
int Native::ScreenWidth() const {
    return engine::Screen::width();
}

// Covers the full screen, in keeping with SafeAreaInsets, which reports default insets.
engine::Rect Native::SafeAreaRect() const {
    return engine::Rect(0, 0, static_cast<float>(ScreenWidth()),
                        static_cast<float>(ScreenHeight()));
}

// Compares the short side with the long one as the orientation tells them apart. Portrait 1080 x
// 2400 gives 0.45 and ExtraTall; 1080 x 2160 gives exactly 0.5 and stays Normal. Orientations
// other than the two portrait ones are measured as landscape.
DeviceAspectRatioType Native::AspectRatioOf(int width, int height,
                                            engine::ScreenOrientation orientation) {
    bool portrait = orientation == engine::ScreenOrientation::Portrait ||
                    orientation == engine::ScreenOrientation::PortraitUpsideDown;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // The test for a positive divisor comes first, so a size of zero gives Normal without
    // dividing.
    if (portrait)
        return h > 0 && w / h < 0.5f ? DeviceAspectRatioType::ExtraTall
                                     : DeviceAspectRatioType::Normal;
    return w > 0 && h / w < 0.5f ? DeviceAspectRatioType::ExtraWide : DeviceAspectRatioType::Normal;
}

DeviceAspectRatioType Native::AspectRatioType() const {
    return AspectRatioOf(ScreenWidth(), ScreenHeight(), ScreenOrientation());
}

bool Native::isParentalLockVisible() const {
    return ParentalLock::visible;
}

// ---- Tiles, web views and screens ----

void Native::ShowSettingsTile() {
    // Set before the call, so the flag records the request even if the call throws.
    isSettingsTileVisible = true;
    NativeBridge().Call("ToggleSettings", true);
}

void Native::HideSettingsTile() {
    // Here the flag drops after the call: if the call throws, the tile still counts as visible.
    // The other two hide methods clear theirs first.
    NativeBridge().Call("ToggleSettings", false);
    isSettingsTileVisible = false;
}

void Native::ShowParentsTile(bool /*animated: the host animates as it likes*/) {
    isParentsTileVisible = true;
    NativeBridge().Call("ToggleGrownups", true);
}

void Native::HideParentsTile(bool) {
    isParentsTileVisible = false;
    NativeBridge().Call("ToggleGrownups", false);
}

// The image address comes from the service's promotion data; with no controller, service or data
// the tile is still requested, with an empty address.
void Native::ShowPromoTile() {
    isPromoTileVisible = true;
    std::string image;
    if (Controller* c = Controller::ExistingInstance())
        if (Service* s = c->service(); s && s->PromoData) image = s->PromoData->ImageUrl;
    NativeBridge().Call("TogglePromo", true, image);
}

void Native::HidePromoTile(bool) {
    isPromoTileVisible = false;
    // The empty text keeps the same two arguments as in ShowPromoTile.
    NativeBridge().Call("TogglePromo", false, "");
}

void Native::SetGuiEnabled(bool enabled) {
    NativeBridge().Call("ToggleGuiEnabled", enabled);
}

// Does nothing unless the platform data names Panasonic as the vendor.
void Native::ShowCloseButton() {
    if (Data().Vendor() == platform::Vendor::Panasonic)
        NativeBridge().Call("ShowFlightCloseButton");
}

// The three openers share one bridge method and differ in the callback names and the first two
// flags: true, false here, then false, true for the native view and true, true for the parents'
// view.
void Native::OpenWebView(const std::string& url) {
    NativeBridge().Call("OpenWebView", url, "InvokeOnPromoWebViewWillAppear",
                        "InvokeOnPromoWebViewDidDisappear", true, false, true);
}

void Native::OpenNativeWebView(const std::string& url) {
    NativeBridge().Call("OpenWebView", url, "InvokeOnWebViewWillAppear",
                        "InvokeOnWebViewDidDisappear", false, true, true);
}

void Native::OpenParentsWebView(const std::string& url, bool /*defer: not the host's concern*/) {
    NativeBridge().Call("OpenWebView", url, "InvokeOnParentsWebViewWillAppear",
                        "InvokeOnParentsWebViewDidDisappear", true, true, true);
}

// "app/for-parents/help" finds the marker at 4 and returns what follows index 16, "help".
// "for-parents/help" has it at 0 and gives "". Later markers stay in the result, since the first
// one decides.
std::string Native::ParentsPath(const std::string& parentsURL) {
    static const std::string kMarker = "for-parents/";
    size_t at = parentsURL.find(kMarker);
    if (at == std::string::npos || at == 0) return "";
    return parentsURL.substr(at + kMarker.size());
}

// Release mode is sent as an empty text and other modes by name; a missing parents' address
// becomes "" and so gives an empty page.
void Native::ShowSettings(const std::string& settingsString) {
    const PlatformData& data = Data();
    std::string mode = data.CrossPromoApiMode() == PlatformData::Mode::Release
                           ? ""
                           : PlatformData::ModeName(data.CrossPromoApiMode());
    NativeBridge().Call("ShowSettings", settingsString, Version::Current(), mode,
                        ParentsPath(data.ParentsURL().value_or("")));
}

void Native::PlayIntroMovie(const std::string& filename) {
    NativeBridge().Call("PlayIntroMovie", filename);
}

// The colour travels as four separate numbers. This form sends eight arguments, the one with
// properties sends twelve to the same bridge method, so the order of the first eight must agree in
// both.
void Native::PlayMovie(const std::string& path, const engine::Color& c, float startTime, int aspect,
                       bool isStreamingAsset) {
    NativeBridge().Call("PlayMovieAsView", path, c.r, c.g, c.b, c.a, startTime, aspect,
                        isStreamingAsset);
}

void Native::PlayMovieWithProperties(const std::string& path, const engine::Color& c,
                                     float startTime, int aspect, bool isStreamingAsset,
                                     bool closeButton, bool closeOnTouch, bool closeOnFinish,
                                     bool showMediaControls) {
    NativeBridge().Call("PlayMovieAsView", path, c.r, c.g, c.b, c.a, startTime, aspect,
                        isStreamingAsset, closeButton, closeOnTouch, closeOnFinish,
                        showMediaControls);
}

void Native::SendDetailsToCrashLytics(const std::string& str) {
    NativeBridge().Call("SendDetailsToCrashLytics", str);
}

// ---- Analytics and attribution ----

void Native::TrackEvent(const std::string& name, const JsonValue& properties) {
    Controller* c = Controller::ExistingInstance();
    if (!c || !c->TrackingEnabled()) return;
    if (properties.is_object() && !properties.empty())
        AnalyticsManager().Call("trackEventWithProperties", name,
                                engine::Json::Compact(properties));
    else
        AnalyticsManager().Call("trackEvent", name);
}

void Native::AdjustEvent(const std::string& token) {
    Adjust().Call("trackAdjustEvent", token);
}

void Native::AdjustPurchaseEvent(const std::string& token, double revenue,
                                 const std::string& currency) {
    Adjust().Call("trackAdjustPurchaseEvent", token, revenue, currency);
}

// The list goes out as JSON and the result is built wholly from the host's answer; the list passed
// in is not changed.
std::vector<App> Native::CheckAppsAvailability(const std::vector<App>& apps) {
    std::string answer = DeviceInfoClass().CallStatic<std::string>(
        "getInstalledAppsWithPackageNames", Activity(), App::ListToJson(apps));
    return App::ListFromJson(answer);
}

// ---- Remote configuration and installation identity ----

JsonValue Native::GetRemoteConfigs() {
    JavaClass player(engine::AndroidBridge::kPlayerClass);
    JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
    // Covers the bridge lookup, the call and the parsing. A failure in one of them, or an answer
    // that is valid JSON but no object, ends at the empty object below, so callers can read keys
    // without checking the type.
    try {
        std::string answer = NativeBridge().Call<std::string>("GetRemoteConfigs", activity);
        JsonValue configs = engine::Json::Parse(answer);
        if (configs.is_object()) return configs;
    } catch (const engine::HostException&) {
    } catch (const engine::JsonError&) {
    }
    return JsonValue::object();
}

// Asks the bridge for the installation ID; the method below asks for the token. Only host
// exceptions turn into "", so an empty result means either a failed call or an empty answer.
std::string Native::GetFirebaseInstallationIdToken() {
    JavaClass player(engine::AndroidBridge::kPlayerClass);
    JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
    try {
        return NativeBridge().Call<std::string>("GetFirebaseInstallationID", activity);
    } catch (const engine::HostException&) {
        return "";
    }
}

std::string Native::GetFirebaseInstallationAuthToken() {
    JavaClass player(engine::AndroidBridge::kPlayerClass);
    JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
    try {
        return NativeBridge().Call<std::string>("GetFirebaseInstallationToken", activity);
    } catch (const engine::HostException&) {
        return "";
    }
}

// Unlike GetRemoteConfigs, this uses the kept activity and lets a failing call pass to the caller.
void Native::FetchAndActivateRemoteConfig() {
    NativeBridge().Call("qaToolFetchAndActivateRemoteConfig", Activity());
}

// ---- Host debug logging ----

void Native::EnableDebugMode() {
    // The switch lives in the host's logging class and no copy is kept here, so IsDebuggingEnabled
    // asks the host each time.
    DebugClass().CallStatic("enableDebugging");
}
void Native::DisableDebugMode() {
    DebugClass().CallStatic("disableDebugging");
}
bool Native::IsDebuggingEnabled() {
    return DebugClass().CallStatic<bool>("isDebuggingEnabled");
}

}  // namespace vumo::orvix
