#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/JavaClass.h"
#include "engine/android/JavaObject.h"
#include "engine/core/Behaviour.h"
#include "engine/graphics/Screen.h"
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "src/host/App.h"
#include "src/host/DeviceAspectRatioType.h"
#include "src/host/EdgeInsets.h"

namespace vumo::orvix {

// The door to the Android host: every host-services request becomes a call on the host's
// plug-in classes, and the visibility and readiness of the host's tiles and web views are kept
// here. Device questions are answered partly by the engine, partly by the host. Failing host
// calls pass to the caller, except where noted.
class Native : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr const char* kNativeBridgeClass = "com.vumokesh.NativeBridge";
    static constexpr const char* kDeviceInfoClass = "com.vumokesh.plugin.AndroidDeviceInfo";
    static constexpr const char* kAnalyticsClass = "com.vumokesh.plugin.AnalyticsManager";
    static constexpr const char* kAdjustClass = "com.vumokesh.plugin.AdjustHelper";
    static constexpr const char* kLoggingClass = "com.vumokesh.Logging";

    bool isPromoWebViewVisible = false;
    bool isParentsWebViewVisible = false;
    std::optional<std::string> SettingsTileError, ParentsWebViewError, ParentsTileError,
        PromoWebViewError, PromoTileError;
    bool SettingsTileReady = false, ParentsWebViewReady = false, ParentsTileReady = false,
         PromoWebViewReady = false, PromoTileReady = false;
    bool isSettingsTileVisible = false, isParentsTileVisible = false, isPromoTileVisible = false;

    // ---- Device facts ----
    int64_t TotalMemory();
    int64_t AvailableMemory();
    std::string LowMemory();
    std::string BundleId() const;
    std::string UrlScheme() const;
    std::string BundleVersion();
    std::string BundleVersionCode();
    std::string DisplayName();
    std::string AnalyticsName();
    std::optional<std::string> AppStoreName();
    std::string InternetConnectionType() const;
    std::string Language();
    std::string Region();
    std::string Locale();
    std::vector<std::string> PreferredLanguages();
    std::string TimeZone();
    std::string VendorId();
    std::string OperatingSystem() const { return "Android"; }
    std::string OperatingSystemVersion();
    std::string Manufacturer();
    std::string Brand();
    std::string AndroidDeviceArchitecture();
    std::string AndroidBoard();
    std::string DeviceModel() const;
    std::string DeviceName() const;
    bool HasCamera();
    bool HasFrontCamera();
    bool HasRearCamera();
    // "Accelerometer", "Gyroscope", "Location Service", "Vibration", "Has Camera": "true" or
    // "false", in that order.
    engine::JsonValue PlatformFeatures();
    float ScreenDensity() const;
    engine::ScreenOrientation ScreenOrientation() const;
    int ScreenHeight() const;
    int ScreenWidth() const;
    int ScreenAdjustedHeight() const { return ScreenHeight(); }
    int ScreenAdjustedWidth() const { return ScreenWidth(); }
    EdgeInsets SafeAreaInsets() const { return {}; }
    engine::Rect SafeAreaRect() const;
    DeviceAspectRatioType AspectRatioType() const;
    bool isParentalLockVisible() const;
    bool PromoWebViewSupported() const { return true; }

    // ---- Tiles, web views and screens ----
    void ShowSettingsTile();
    void HideSettingsTile();
    void ShowParentsTile(bool animated);
    void HideParentsTile(bool animated);
    void ShowPromoTile();
    void HidePromoTile(bool animated);
    void SetGuiEnabled(bool enabled);
    void ShowCloseButton();
    void OpenWebView(const std::string& url);
    void OpenNativeWebView(const std::string& url);
    void OpenParentsWebView(const std::string& url, bool defer);
    void CloseWebView() {}
    void ShowSettings(const std::string& settingsString);
    void PlayIntroMovie(const std::string& filename);
    void PlayMovie(const std::string& path, const engine::Color& backgroundColor, float startTime,
                   int aspect, bool isStreamingAsset);
    void PlayMovieWithProperties(const std::string& path, const engine::Color& backgroundColor,
                                 float startTime, int aspect, bool isStreamingAsset,
                                 bool closeButton, bool closeOnTouch, bool closeOnFinish,
                                 bool showMediaControls);
    void SendDetailsToCrashLytics(const std::string& str);
    void SetUseAnimatedAutorotation(bool) {}

    // ---- Analytics and attribution ----
    // Only while tracking is enabled; a non-empty property object goes as compact JSON.
    void TrackEvent(const std::string& name, const engine::JsonValue& properties);
    void AdjustEvent(const std::string& token);
    void AdjustPurchaseEvent(const std::string& token, double revenue, const std::string& currency);
    // The list with the host's installed marks.
    std::vector<App> CheckAppsAvailability(const std::vector<App>& apps);

    // ---- Remote configuration and installation identity ----
    // Never throws for a failing call or an unreadable answer: an empty object then.
    engine::JsonValue GetRemoteConfigs();
    // "" when the call fails.
    std::string GetFirebaseInstallationIdToken();
    std::string GetFirebaseInstallationAuthToken();
    void FetchAndActivateRemoteConfig();

    // ---- Host debug logging ----
    void EnableDebugMode();
    void DisableDebugMode();
    bool IsDebuggingEnabled();

    // ---- Readiness ----
    void PreLoadSettingsTile() { SettingsTileReady = true; }
    void PreLoadParentsWebView() { ParentsWebViewReady = true; }
    void PreLoadPromoWebView() { PromoWebViewReady = true; }
    void PreLoadPromoTile() { PromoTileReady = true; }
    void OnSettingsTileReadyToShow() { SettingsTileReady = true; }
    void OnParentsWebViewReadyToShow() { ParentsWebViewReady = true; }
    void OnPromoWebViewReadyToShow() { PromoWebViewReady = true; }
    void OnPromoTileReadyToShow() { PromoTileReady = true; }

    // The for-parents page of an address: what follows its first "for-parents/", when that
    // is not at its very start; otherwise "".
    static std::string ParentsPath(const std::string& parentsURL);
    // The kind of a screen of that size in that orientation.
    static DeviceAspectRatioType AspectRatioOf(int width, int height,
                                               engine::ScreenOrientation orientation);
    // The name an orientation goes by ("Portrait", "LandscapeLeft", ...).
    static std::string OrientationName(engine::ScreenOrientation orientation);
    // The store's name for an installer's package name.
    static std::optional<std::string> StoreNameOf(const std::optional<std::string>& installer);

  private:
    engine::JavaObject& Activity();
    engine::JavaClass& DeviceInfoClass();
    engine::JavaClass& DebugClass();
    engine::JavaObject& NativeBridge();
    engine::JavaObject& AnalyticsManager();
    engine::JavaObject& Adjust();
    static engine::JavaObject InstanceOf(const char* className);

    engine::JavaObject m_AndroidActivity;
    std::unique_ptr<engine::JavaClass> m_AndroidDeviceInfo;
    std::unique_ptr<engine::JavaClass> m_AndroidDebug;
    engine::JavaObject m_AndroidAdjust;
    engine::JavaObject m_AndroidAnalyticsManager;
    engine::JavaObject m_AndroidNativeBridge;
};

}  // namespace vumo::orvix
