/*
 * Checks what Facade hands to the game and to the host: device facts, analytics events, remote
 * configs, installation identity, events, web views and movies. The host is scripted with answers
 * or failures per class and method, and the tests compare returned values or the recorded call
 * text. Platform data decides many outcomes, so a test replaces it before the call that reads it.
 * Some tests use the facade without starting the controller, which shows which functions work on
 * their own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "src/host/AndroidSettings.h"
#include "src/host/Controller.h"
#include "src/host/Facade.h"
#include "src/host/Version.h"
#include "src/platform/PlatformSettingsMultiplexer.h"
#include "tests/host/HostFixture.h"

using namespace vumo::orvix;
using tiko::test::NB;

namespace {

using Strings = std::vector<std::string>;

class FacadeTest : public tiko::test::HostFixture {
  protected:
    // Scripts the device plug-in's answers and must run before the first DeviceInfo call, since
    // the result is kept. Each value has the C++ type that matches the Java return type, such as
    // int64_t for a long.
    void AnswerDeviceFacts() {
        // This is 3 GiB, 3 x 1073741824, which does not fit a 32-bit int, so it also proves that
        // the full width gets through.
        host->SetAnswer(kDeviceInfo, "totalMemory", int64_t{3221225472});
        host->SetAnswer(kDeviceInfo, "getAppVersionName", std::string("1.4.2"));
        host->SetAnswer(kDeviceInfo, "getAppVersionCode", int32_t{142});
        host->SetAnswer(kDeviceInfo, "getLanguage", std::string("de"));
        host->SetAnswer(kDeviceInfo, "getCountry", std::string("AT"));
        host->SetAnswer(kDeviceInfo, "getOSVersion", int32_t{34});
        host->SetAnswer(kDeviceInfo, "hasCamera", true);
        host->SetAnswer(kDeviceInfo, "getTimeZone", std::string("Europe/Vienna"));
        host->SetAnswer(kDeviceInfo, "getAndroidId", std::string("a1b2c3d4e5f60718"));
        host->SetAnswer(kDeviceInfo, "getArchitecture", std::string("arm64-v8a"));
        host->SetAnswer(kDeviceInfo, "getBoard", std::string("tiko-board"));
    }
};

TEST_F(FacadeTest, DeviceInformationIsBuiltOnceInItsOrder) {
    AnswerDeviceFacts();
    engine::Application::internetReachability =
        engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    // Held by reference so that the address can be compared with a later call.
    const engine::JsonValue& info = Facade::DeviceInfo();
    Strings keys;
    for (auto& [key, value] : info.items()) keys.push_back(key);
    // The order is part of the contract, so the keys are compared as a list; this relies on the
    // JSON object keeping insertion order.
    EXPECT_EQ(keys, (Strings{"TotalMemory",
                             "BundleId",
                             "BundleVersion",
                             "BundleVersionCode",
                             "InternetConnectionType",
                             "Language",
                             "Locale",
                             "PreferredLanguages",
                             "OperatingSystem",
                             "OperatingSystemVersion",
                             "Platform",
                             "PlatformFeatures",
                             "Region",
                             "ScreenDensity",
                             "ScreenOrientation",
                             "ScreenHeight",
                             "ScreenWidth",
                             "ScreenAdjustedHeight",
                             "ScreenAdjustedWidth",
                             "TimeZone",
                             "UrlScheme",
                             "VendorId",
                             "VumoorvixSdkVersion",
                             "SafeAreaInsets",
                             "SafeAreaRect",
                             "AspectRatioType",
                             "AndroidDeviceArchitecture",
                             "AndroidBoard"}));
    EXPECT_EQ(info["TotalMemory"], 3221225472);
    EXPECT_EQ(info["BundleId"], engine::Application::identifier);
    // The version code is an int on the Java side but text in the result, and the OS version 34 is
    // treated the same way.
    EXPECT_EQ(info["BundleVersionCode"], "142");
    EXPECT_EQ(info["InternetConnectionType"], "WIFI");
    // Language "de" and country "AT" are joined by a hyphen, and the same tag is the single
    // preferred language.
    EXPECT_EQ(info["Locale"], "de-AT");
    EXPECT_EQ(info["PreferredLanguages"], engine::JsonValue::array({"de-AT"}));
    EXPECT_EQ(info["OperatingSystem"], "Android");
    EXPECT_EQ(info["OperatingSystemVersion"], "34");
    EXPECT_EQ(info["Platform"], "GooglePlay");
    // The features are the strings "true" and "false", not JSON booleans. The camera value is the
    // scripted host answer.
    EXPECT_EQ(engine::Json::Compact(info["PlatformFeatures"]),
              R"({"Accelerometer":"false","Gyroscope":"false","Location Service":"false",)"
              R"("Vibration":"false","Has Camera":"true"})");
    EXPECT_EQ(info["ScreenOrientation"], "Portrait");
    EXPECT_EQ(info["ScreenWidth"], 1080);
    EXPECT_EQ(info["ScreenAdjustedHeight"], 1920);
    EXPECT_EQ(info["VumoorvixSdkVersion"], "2.3.1");
    // Nothing cuts into the fixture's screen, so all insets are zero and the safe area keeps the
    // full height of 1920.
    EXPECT_EQ(engine::Json::Compact(info["SafeAreaInsets"]),
              R"({"Top":0.0,"Left":0.0,"Bottom":0.0,"Right":0.0})");
    EXPECT_EQ(info["SafeAreaRect"]["height"], 1920.0);
    EXPECT_EQ(info["AspectRatioType"], 0);

    // The same object after a rotation.
    engine::Screen::SetSize(1920, 1080);
    EXPECT_EQ(&Facade::DeviceInfo(), &info);
    EXPECT_EQ(Facade::DeviceInfo()["ScreenOrientation"], "Portrait");
}

// The flag puts "[In App]-" in front of the name. No "App Started" is expected in the list, so
// tracking an event does not run the start-up.
TEST_F(FacadeTest, GameEventsGetThePrefixWhenAsked) {
    Facade::TrackEvent("Photo Taken", true);
    Facade::TrackEvent("Photo Taken", false);
    Facade::TrackEvent("Stamp", {{"id", 12}}, true);
    // An empty object counts as no properties, so the call without properties is used.
    Facade::TrackEvent("Empty", engine::JsonValue::object(), false);
    EXPECT_EQ(
        CallsOf({"trackEvent", "trackEventWithProperties"}),
        (Strings{
            "com.vumokesh.plugin.AnalyticsManager.trackEvent(\"[In App]-Photo Taken\")",
            "com.vumokesh.plugin.AnalyticsManager.trackEvent(\"Photo Taken\")",
            "com.vumokesh.plugin.AnalyticsManager.trackEventWithProperties(\"[In App]-Stamp\", "
            "\"{\\\"id\\\":12}\")",
            "com.vumokesh.plugin.AnalyticsManager.trackEvent(\"Empty\")"}));
}

TEST_F(FacadeTest, EventsAreDroppedWithoutTrackingOrAnalyticsModeButAttributionGoesOn) {
    UsePlatform(
        R"({"Vendor": "GooglePlay", "IsTrackingEnabled": false, "AnalyticsMode": "Debug"})");
    // Start-up would track "App Started", but its absence from the expected list shows that the
    // tracking switch covers that event too.
    Facade::OnApplicationStart();
    Facade::TrackEvent("Photo Taken", true);
    // Adjust events take another path and are sent even with tracking off.
    Facade::TrackAdjustEvent("abc123");
    Facade::TrackAdjustPurchaseEvent("buy1", 0.99, "EUR");
    EXPECT_EQ(CallsOf({"trackEvent", "trackEventWithProperties", "trackAdjustEvent",
                       "trackAdjustPurchaseEvent"}),
              (Strings{"com.vumokesh.plugin.AdjustHelper.trackAdjustEvent(\"abc123\")",
                       "com.vumokesh.plugin.AdjustHelper.trackAdjustPurchaseEvent(\"buy1\", 0.99, "
                       "\"EUR\")"}));
    // The second half needs fresh statics: tracking is now on, but no AnalyticsMode is given, and
    // that alone must be enough to drop the event.
    engine::ResetStatics();
    engine::Application::isPlaying = true;
    UsePlatform(R"({"Vendor": "GooglePlay", "IsTrackingEnabled": true})");  // mode Unknown
    // Takes the first half's calls out of the record before the next event is judged.
    ClearCalls();
    Facade::TrackEvent("Photo Taken", true);
    EXPECT_TRUE(CallsOf({"trackEvent"}).empty());
}

TEST_F(FacadeTest, RemoteConfigsOnlyWhenTheProductDeclaresThem) {
    UsePlatform(R"({"Vendor": "GooglePlay", "ConfigurationId": "phone"})");
    // The product is found by vendor and ConfigurationId, here GooglePlay and "phone". It declares
    // no RemoteConfig, so the result is an empty object and the host is not even asked.
    vumo::platform::PlatformSettingsMultiplexer::UseInstance(
        vumo::platform::PlatformSettingsMultiplexer::FromJson(R"({"Prefabs": [{"m_Platform": 2,
            "ProductInfos": [{"Kind": "GooglePlay", "ConfigurationId": "phone"}]}]})"));
    EXPECT_EQ(Facade::GetRemoteConfigs(), engine::JsonValue::object());
    EXPECT_TRUE(CallsOf({"GetRemoteConfigs"}).empty());

    vumo::platform::PlatformSettingsMultiplexer::UseInstance(
        vumo::platform::PlatformSettingsMultiplexer::FromJson(R"({"Prefabs": [{"m_Platform": 2,
            "ProductInfos": [{"Kind": "GooglePlay", "ConfigurationId": "phone",
                              "RemoteConfig": [{"Key": "speed", "Type": 2, "DefaultValue": "1"}]}]}]})"));
    host->SetAnswer(kNativeBridge, "GetRemoteConfigs", std::string(R"({"speed": 2})"));
    // The host's 2 is returned, not the declared default "1".
    EXPECT_EQ(Facade::GetRemoteConfigs()["speed"], 2);
    // Text that does not parse and a Java exception both end in an empty object, so callers need
    // not handle host failures.
    host->SetAnswer(kNativeBridge, "GetRemoteConfigs", std::string("not json"));
    EXPECT_EQ(Facade::GetRemoteConfigs(), engine::JsonValue::object());
    host->SetFailure(kNativeBridge, "GetRemoteConfigs", "java.lang.IllegalStateException");
    EXPECT_EQ(Facade::GetRemoteConfigs(), engine::JsonValue::object());

    // No product has the id "tablet". Unlike a failing host, a configuration that matches nothing
    // throws.
    UsePlatform(R"({"Vendor": "GooglePlay", "ConfigurationId": "tablet"})");
    EXPECT_THROW(Facade::GetRemoteConfigs(), std::runtime_error);
}

TEST_F(FacadeTest, InstallationIdentityFallsBackToEmpty) {
    host->SetAnswer(kNativeBridge, "GetFirebaseInstallationID", std::string("fid-1"));
    EXPECT_EQ(Facade::GetFirebaseInstallationIdToken(), "fid-1");
    // Both lookups are made to fail; each returns an empty string and lets no exception out.
    host->SetFailure(kNativeBridge, "GetFirebaseInstallationID", "no network");
    host->SetFailure(kNativeBridge, "GetFirebaseInstallationToken", "no network");
    EXPECT_EQ(Facade::GetFirebaseInstallationIdToken(), "");
    EXPECT_EQ(Facade::GetFirebaseInstallationAuthToken(), "");
    // Handles taken on the failing paths must be released as well, or this count would grow with
    // each call.
    EXPECT_EQ(host->LiveHandles(), 1u);  // the bridge is kept; every activity handle went
}

TEST_F(FacadeTest, TheCloseButtonEventIsPanasonicsOnly) {
    // Keeps the vendor check apart from the controller: the throw must come even when there is
    // nothing to subscribe to.
    engine::Application::isPlaying = false;  // no controller can be made
    // Written as try and catch because the message text is checked too, which EXPECT_THROW cannot
    // do.
    try {
        Facade::OnCloseButtonClicked.Add([] {});
        FAIL() << "added on GooglePlay";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "OnCloseButtonClicked is only meant to be used with vendor Panasonic.");
    }
    EXPECT_THROW(Facade::OnCloseButtonClicked.Remove(1), std::logic_error);
    // Without a controller an ordinary event accepts the subscriber quietly and returns 0 as its
    // id.
    EXPECT_EQ(Facade::OnWebNavigation.Add([](const std::string&) {}), 0);
    UsePlatform(R"({"Vendor": "Panasonic"})");
    // With the right vendor the same call passes, although there is still no controller.
    EXPECT_NO_THROW(Facade::OnCloseButtonClicked.Add([] {}));
}

TEST_F(FacadeTest, WebViewsMoviesAndTheSettingsScreenGoToTheHost) {
    Facade::OnApplicationStart();
    // Start-up calls are dropped, so the list below begins with the first web view.
    ClearCalls();
    // The three ways of opening a web view share one host method. They differ in the callback
    // names, which decide the messages that come back, and in the flags.
    Facade::OpenWebView("https://example.org/promo");
    Facade::OpenNativeWebView("https://example.org/page");
    Facade::OpenParentalLockedWebView("https://example.org/for-parents/tiko");
    // This call and SetUseAnimatedAutorotation below add no entry to the expected list.
    Facade::CloseWebView();
    // Sends the same settings JSON that AndroidSettings builds, followed by the version and two
    // more strings.
    Facade::ShowSettings();
    Facade::PlayIntroMovie("IntroMovie.mp4");
    // The colour is passed as four separate floats, so 0.5 arrives as 0.5f and a whole 1 as 1f.
    Facade::PlayMovie("clip.mp4", engine::Color(1, 0.5f, 0.25f, 1), 0.0f, 2, false);
    // Uses the same host method as PlayMovie but with five flags instead of one, so the number of
    // arguments tells the two apart.
    Facade::PlayMovieWithProperties("clip.mp4", engine::Color(0, 0, 0, 1), 1.5f, 1, true, true,
                                    false, true, false);
    Facade::SendDetailsToCrashLytics("Exception: boom");
    Facade::SetUseAnimatedAutorotation(true);
    EXPECT_EQ(
        Calls(),
        (Strings{
            NB("OpenWebView(\"https://example.org/promo\", \"InvokeOnPromoWebViewWillAppear\", "
               "\"InvokeOnPromoWebViewDidDisappear\", true, false, true)"),
            NB("OpenWebView(\"https://example.org/page\", \"InvokeOnWebViewWillAppear\", "
               "\"InvokeOnWebViewDidDisappear\", false, true, true)"),
            NB("OpenWebView(\"https://example.org/for-parents/tiko\", "
               "\"InvokeOnParentsWebViewWillAppear\", \"InvokeOnParentsWebViewDidDisappear\", "
               "true, true, true)"),
            NB("ShowSettings(\"" +
               std::string(
                   R"([{\"Name\":\"parents_enabled\",\"Type\":1,\"DefaultValue\":true},)"
                   R"({\"Name\":\"cross_promotion_enabled\",\"Type\":3,\"DefaultValue\":true}])") +
               "\", \"2.3.1\", \"Unknown\", \"tiko\")"),
            NB("PlayIntroMovie(\"IntroMovie.mp4\")"),
            NB("PlayMovieAsView(\"clip.mp4\", 1f, 0.5f, 0.25f, 1f, 0f, 2, false)"),
            NB("PlayMovieAsView(\"clip.mp4\", 0f, 0f, 0f, 1f, 1.5f, 1, true, true, false, "
               "true, false)"),
            NB("SendDetailsToCrashLytics(\"Exception: boom\")")}));
    // The same version string went to the settings screen above and stands in the device
    // information, so a version bump has to update these expectations together.
    EXPECT_EQ(Version::Current(), "2.3.1");
}

}  // namespace
