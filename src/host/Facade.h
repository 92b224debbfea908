#pragma once

#include <mutex>
#include <string>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "src/host/FacadeEvent.h"
#include "src/platform/Vendor.h"

namespace vumo::orvix {

// The only surface of the host services that game code calls. Every operation obtains the
// controller (made on first use) and forwards to it or to one of its components. While the
// application is not running or is quitting there is no controller: the events and the three
// start-up and tile operations then do nothing, and the others log a warning and answer their
// empty value.
class Facade {
  public:
    static inline std::mutex Lock;
    static constexpr const char* InAppPrefix = "[In App]-";

    static bool isVideoVisible();
    static void TrackEvent(const std::string& eventName, bool addInAppPrefix);
    static void TrackEvent(const std::string& eventName, const engine::JsonValue& eventInfo,
                           bool addInAppPrefix);
    static void TrackAdjustEvent(const std::string& token);
    static void TrackAdjustPurchaseEvent(const std::string& token, double revenue,
                                         const std::string& currency);
    // The host's remote configs when the active product information declares any; else an
    // empty object. A missing product information passes its error to the caller.
    static engine::JsonValue GetRemoteConfigs();
    static std::string GetFirebaseInstallationIdToken();
    static std::string GetFirebaseInstallationAuthToken();
    static void FetchAndActivateRemoteConfig();
    // Built by the first call and the same object ever after (later rotations or network
    // changes are not reflected).
    static const engine::JsonValue& DeviceInfo();
    static void PlayIntroMovie(const std::string& filename);
    static void PlayMovie(const std::string& path, const engine::Color& backgroundColor,
                          float startTime, int aspectFit, bool isStreamingAsset);
    static void PlayMovieWithProperties(const std::string& path,
                                        const engine::Color& backgroundColor, float startTime,
                                        int aspect, bool isStreamingAsset, bool closeButton,
                                        bool closeOnTouch, bool closeOnFinish,
                                        bool showMediaControls);
    static void OpenWebView(const std::string& url);
    static void OpenNativeWebView(const std::string& url);
    // The for-parents web view, with no lock of its own.
    static void OpenParentalLockedWebView(const std::string& url);
    static void CloseWebView();
    // The host's settings screen with the settings list, with no lock.
    static void ShowSettings();
    static bool IsCrossPromoEnabled();
    static bool IsTrackingEnabled();
    static bool IsParentalLockVisible();
    static bool IsModalOpen();
    static bool IsAppInstalled(const std::string& bundleID);
    static platform::Vendor GetActivePlatform();
    static void SendDetailsToCrashLytics(const std::string& str);
    static void SetUseAnimatedAutorotation(bool on);
    static void OnApplicationStart();
    // `animated` is passed on as false: the tiles appear the same either way.
    static void ShowGUI(bool animated, bool hidePromo);
    static void HideGUI(bool animated);

    static inline const FacadeEvent<> OnPromoWebViewWillAppear{
        &Controller::OnPromoWebViewWillAppear, Lock};
    static inline const FacadeEvent<> OnPromoWebViewDidDisappear{
        &Controller::OnPromoWebViewDidDisappear, Lock};
    static inline const FacadeEvent<> OnParentsWebViewWillAppear{
        &Controller::OnParentsWebViewWillAppear, Lock};
    static inline const FacadeEvent<> OnParentsWebViewDidDisappear{
        &Controller::OnParentsWebViewDidDisappear, Lock};
    // Any web view about to appear.
    static inline const FacadeEvent<> OnWebViewWillAppear{&Controller::OnWebViewDidAppear, Lock};
    static inline const FacadeEvent<> OnWebViewDidDisappear{&Controller::OnWebViewDidDisappear,
                                                            Lock};
    static inline const FacadeEvent<std::string> OnWebNavigation{&Controller::OnWebNavigation,
                                                                 Lock};
    static inline const FacadeEvent<std::string> DeferOpenWebView{&Controller::DeferOpenWebView,
                                                                  Lock};
    // Vendor Panasonic only: adding or removing a handler on any other throws
    // std::logic_error.
    static inline const FacadeEvent<> OnCloseButtonClicked{&Controller::OnCloseButtonClicked, Lock,
                                                           true};
};

}  // namespace vumo::orvix
