/*
 * Turns static calls into calls on the controller or its components, which are looked up again on
 * each call. Operations on the host bridge or analytics go through NativeFor or AnalyticsFor, and
 * both rest on Running, which fetches the controller and logs the operation's name when there is
 * none. The pointer is then tested, and a null one skips the work or gives an empty answer. The
 * only changing state kept here is the device information, built from the bridge and emptied by a
 * registered static reset.
 */
#include "src/host/Facade.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "src/host/Analytics.h"
#include "src/host/AndroidSettings.h"
#include "src/host/Native.h"
#include "src/host/ParentalLock.h"
#include "src/host/Promo.h"
#include "src/host/Version.h"
#include "src/platform/PlatformUtil.h"

namespace vumo::orvix {

using engine::JsonValue;

namespace {

// The initialiser of registered runs once, on the first call, so the reset hook is added a single
// time. After a reset the next DeviceInfo call builds the object again, and references handed out
// earlier must no longer be used.
std::optional<JsonValue>& DeviceInfoCache() {
    static std::optional<JsonValue> cache;
    static bool registered = [] {
        engine::RegisterStaticReset(&cache, [] { cache.reset(); });
        return true;
    }();
    (void)registered;
    return cache;
}

// The controller, or null with a warning naming what could not be done.
Controller* Running(const char* what) {
    // Instance may create the controller here, so even a plain query can bring it into being.
    Controller* c = Controller::Instance();
    if (!c) engine::Log::Warning(std::string("Host services not running: ") + what + " skipped");
    return c;
}

// Null means no controller, already logged, or no bridge, which passes without a warning here;
// callers handle both with one test.
Native* NativeFor(const char* what) {
    Controller* c = Running(what);
    return c ? c->native() : nullptr;
}

Analytics* AnalyticsFor(const char* what) {
    Controller* c = Running(what);
    return c ? c->analytics() : nullptr;
}

}  // namespace

bool Facade::isVideoVisible() {
    Controller* c = Controller::Instance();
    return c && c->IsVideoPlaying;
}

// An empty object stands in for the missing details, so both overloads share one path to
// analytics.
void Facade::TrackEvent(const std::string& eventName, bool addInAppPrefix) {
    TrackEvent(eventName, JsonValue::object(), addInAppPrefix);
}

void Facade::TrackEvent(const std::string& eventName, const JsonValue& eventInfo,
                        bool addInAppPrefix) {
    // The prefix is joined on before the name is passed on: Start with addInAppPrefix becomes [In
    // App]-Start, and without it stays Start.
    if (Analytics* a = AnalyticsFor("TrackEvent"))
        a->TrackEvent(addInAppPrefix ? InAppPrefix + eventName : eventName, eventInfo);
}

void Facade::TrackAdjustEvent(const std::string& token) {
    if (Analytics* a = AnalyticsFor("TrackAdjustEvent")) a->TrackAdjustEvent(token);
}

void Facade::TrackAdjustPurchaseEvent(const std::string& token, double revenue,
                                      const std::string& currency) {
    if (Analytics* a = AnalyticsFor("TrackAdjustPurchaseEvent"))
        a->TrackAdjustPurchaseEvent(token, revenue, currency);
}

JsonValue Facade::GetRemoteConfigs() {
    Native* n = NativeFor("GetRemoteConfigs");
    // The null test comes first, so product information is consulted only once a bridge is at
    // hand, and its error cannot arise without one.
    if (!n || !platform::PlatformUtil::ActiveProductInfo()->RemoteConfigEnabled())
        return JsonValue::object();
    return n->GetRemoteConfigs();
}

std::string Facade::GetFirebaseInstallationIdToken() {
    Native* n = NativeFor("GetFirebaseInstallationIdToken");
    return n ? n->GetFirebaseInstallationIdToken() : "";
}

std::string Facade::GetFirebaseInstallationAuthToken() {
    Native* n = NativeFor("GetFirebaseInstallationAuthToken");
    return n ? n->GetFirebaseInstallationAuthToken() : "";
}

void Facade::FetchAndActivateRemoteConfig() {
    if (Native* n = NativeFor("FetchAndActivateRemoteConfig")) n->FetchAndActivateRemoteConfig();
}

const JsonValue& Facade::DeviceInfo() {
    std::optional<JsonValue>& cache = DeviceInfoCache();
    // A filled cache answers before the controller is sought, so it still works, with no warning,
    // while the application quits.
    if (cache) return *cache;
    // Kept apart from the cache so that a call made too early is not remembered: the next one
    // tries again. Being static, it stays valid behind the returned reference.
    static const JsonValue kEmpty = JsonValue::object();
    Native* n = NativeFor("DeviceInfo");
    if (!n) return kEmpty;
    JsonValue info = JsonValue::object();
    info["TotalMemory"] = n->TotalMemory();
    info["BundleId"] = n->BundleId();
    info["BundleVersion"] = n->BundleVersion();
    info["BundleVersionCode"] = n->BundleVersionCode();
    info["InternetConnectionType"] = n->InternetConnectionType();
    info["Language"] = n->Language();
    info["Locale"] = n->Locale();
    info["PreferredLanguages"] = n->PreferredLanguages();
    info["OperatingSystem"] = n->OperatingSystem();
    info["OperatingSystemVersion"] = n->OperatingSystemVersion();
    info["Platform"] = platform::VendorName(GetActivePlatform());
    info["PlatformFeatures"] = n->PlatformFeatures();
    info["Region"] = n->Region();
    info["ScreenDensity"] = n->ScreenDensity();
    info["ScreenOrientation"] = Native::OrientationName(n->ScreenOrientation());
    info["ScreenHeight"] = n->ScreenHeight();
    info["ScreenWidth"] = n->ScreenWidth();
    info["ScreenAdjustedHeight"] = n->ScreenAdjustedHeight();
    info["ScreenAdjustedWidth"] = n->ScreenAdjustedWidth();
    info["TimeZone"] = n->TimeZone();
    info["UrlScheme"] = n->UrlScheme();
    info["VendorId"] = n->VendorId();
    info["VumoorvixSdkVersion"] = Version::Current();
    EdgeInsets insets = n->SafeAreaInsets();
    info["SafeAreaInsets"] = {{"Top", insets.Top},
                              {"Left", insets.Left},
                              {"Bottom", insets.Bottom},
                              {"Right", insets.Right}};
    engine::Rect safe = n->SafeAreaRect();
    info["SafeAreaRect"] = {
        {"x", safe.x}, {"y", safe.y}, {"width", safe.width}, {"height", safe.height}};
    // Stored as a number, unlike the orientation above, which goes in by name; renumbering the
    // enum would change what readers get.
    info["AspectRatioType"] = static_cast<int>(n->AspectRatioType());
    info["AndroidDeviceArchitecture"] = n->AndroidDeviceArchitecture();
    info["AndroidBoard"] = n->AndroidBoard();
    // Assigned only after every field is read, so an exception from a getter leaves the cache
    // empty instead of half filled.
    cache = std::move(info);
    return *cache;
}

void Facade::PlayIntroMovie(const std::string& filename) {
    if (Native* n = NativeFor("PlayIntroMovie")) n->PlayIntroMovie(filename);
}

void Facade::PlayMovie(const std::string& path, const engine::Color& backgroundColor,
                       float startTime, int aspectFit, bool isStreamingAsset) {
    if (Native* n = NativeFor("PlayMovie"))
        n->PlayMovie(path, backgroundColor, startTime, aspectFit, isStreamingAsset);
}

void Facade::PlayMovieWithProperties(const std::string& path, const engine::Color& backgroundColor,
                                     float startTime, int aspect, bool isStreamingAsset,
                                     bool closeButton, bool closeOnTouch, bool closeOnFinish,
                                     bool showMediaControls) {
    if (Native* n = NativeFor("PlayMovieWithProperties"))
        n->PlayMovieWithProperties(path, backgroundColor, startTime, aspect, isStreamingAsset,
                                   closeButton, closeOnTouch, closeOnFinish, showMediaControls);
}

void Facade::OpenWebView(const std::string& url) {
    if (Native* n = NativeFor("OpenWebView")) n->OpenWebView(url);
}

void Facade::OpenNativeWebView(const std::string& url) {
    if (Native* n = NativeFor("OpenNativeWebView")) n->OpenNativeWebView(url);
}

void Facade::OpenParentalLockedWebView(const std::string& url) {
    if (Native* n = NativeFor("OpenParentalLockedWebView")) n->OpenParentsWebView(url, false);
}

void Facade::CloseWebView() {
    if (Native* n = NativeFor("CloseWebView")) n->CloseWebView();
}

void Facade::ShowSettings() {
    if (Native* n = NativeFor("ShowSettings"))
        n->ShowSettings(AndroidSettings::GetSettingsString());
}

bool Facade::IsCrossPromoEnabled() {
    return Promo::IsEnabled();
}

bool Facade::IsTrackingEnabled() {
    // False covers both tracking being off and there being no controller; only the second logs a
    // warning here.
    Controller* c = Running("IsTrackingEnabled");
    return c && c->TrackingEnabled();
}

bool Facade::IsParentalLockVisible() {
    return ParentalLock::visible;
}

bool Facade::IsModalOpen() {
    Native* n = NativeFor("IsModalOpen");
    // Only the for-parents web view counts here: the parental lock or a playing video does not by
    // itself make this true.
    return n && n->isParentsWebViewVisible;
}

bool Facade::IsAppInstalled(const std::string& bundleID) {
    Analytics* a = AnalyticsFor("IsAppInstalled");
    return a && a->IsAppInstalled(bundleID);
}

platform::Vendor Facade::GetActivePlatform() {
    return platform::PlatformUtil::ActiveVendor();
}

void Facade::SendDetailsToCrashLytics(const std::string& str) {
    if (Native* n = NativeFor("SendDetailsToCrashLytics")) n->SendDetailsToCrashLytics(str);
}

void Facade::SetUseAnimatedAutorotation(bool on) {
    if (Native* n = NativeFor("SetUseAnimatedAutorotation")) n->SetUseAnimatedAutorotation(on);
}

void Facade::OnApplicationStart() {
    // Uses Instance directly, as do the two tile calls below, so a missing controller is passed
    // over without the warning from Running.
    if (Controller* c = Controller::Instance()) c->OnApplicationStart();
}

void Facade::ShowGUI(bool /*animated*/, bool hidePromo) {
    if (Controller* c = Controller::Instance()) c->ShowGUI(false, hidePromo);
}

void Facade::HideGUI(bool animated) {
    if (Controller* c = Controller::Instance()) c->HideGUI(animated);
}

}  // namespace vumo::orvix
