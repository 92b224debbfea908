#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/json/Json.h"
#include "src/host/ControllerState.h"
#include "src/host/HostEvent.h"
#include "src/host/ServiceMode.h"
#include "src/platform/PlatformData.h"

namespace engine {
class GameObject;
}

namespace vumo::orvix {

class Analytics;
class Native;
class Parents;
class Promo;
class Service;
class Settings;

// The one persistent object of the host services ("VumoOrvix"): it owns the library's
// components, keeps the start-up state, decides when the host shows its three home-screen
// tiles, hears the host's callbacks and the application's pause and resume, fades the game's
// sound around web views and videos, and puts the grown-ups' pages behind the parental lock.
// The game reaches it only through the Facade.
class Controller : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr const char* kObjectName = "VumoOrvix";
    static constexpr const char* kGesturesInitializer =
        "AndroidGestures/AK Finger Gestures Initializer";

    // The controller, made on first use while the application runs and is not quitting;
    // otherwise the one that exists, if any.
    static Controller* Instance();
    // The one that exists, never making one.
    static Controller* ExistingInstance();
    // That one's host bridge; null while the host services are not running.
    static Native* ExistingNative();
    // Set when the application quits; cleared when the process state is reset.
    static inline bool IsQuitting = false;

    bool IsVideoPlaying = false;
    bool CloseButtonVisible = false;
    ControllerState State = ControllerState::Unknown;

    HostEvent<> OnPromoWebViewWillAppear, OnPromoWebViewDidDisappear, OnParentsWebViewWillAppear,
        OnParentsWebViewDidDisappear, OnWebViewDidDisappear, OnWebViewDidAppear,
        OnVideoDidDisappear, OnVideoDidAppear, OnCloseButtonClicked;
    HostEvent<std::string> OnOpenURLEventHandler, OnWebNavigation, DeferOpenWebView;

    bool ShouldReloadPromoAfterWebViewClose = false;
    bool ShouldReloadParentsAfterWebViewClose = false;

    // ---- Derived values, read each time ----
    static const platform::PlatformData& GetPlatformData();
    // Every build of this game runs under an Android host: on the desktop the stand-in plays
    // that part, so the "running on Android" half of this check is true there too.
    bool SettingsEnabled() const;
    bool TrackingEnabled() const;
    bool ParentsEnabled() const;
    bool PromoEnabled() const;
    ServiceMode GetServiceMode() const;
    // More than 120 s of real time since the last successful service load (or ever).
    bool IsExpired();
    // In a browser the host opens a page in a tab of its own, out of the game and out of a
    // child's reach of coming back: there the cross-promotion page goes behind the lock too.
    static constexpr const char* kBrowserPlatform = "Web";
    static bool PagesLeaveTheGame();
    bool IsShown() const {
        return State == ControllerState::Visible || State == ControllerState::SansPromoVisible;
    }

    // ---- The children, found on first use ----
    Analytics* analytics();
    Native* native();
    Settings* settings();
    Parents* parents();
    Promo* promo();
    Service* service();

    // ---- What the facade forwards ----
    void OnApplicationStart();
    void ShowGUI(bool animated, bool hidePromo);
    void HideGUI(bool animated);
    void SendEventAppStarted();

    // ---- Tile rules ----
    void TurnSettingsContentOn(bool animated);
    void TurnSettingsContentOff(bool animated);
    void TurnParentsContentOn(bool animated);
    void TurnParentsContentOff(bool animated);
    void TurnPromoContentOn(bool animated);
    void TurnPromoContentOff(bool animated);
    void ReloadSettingsContent();
    void ReloadParentsContent(bool force);
    void ReloadPromoContent(bool force);

    // ---- Host callbacks (string messages to "VumoOrvix") ----
    void InvokeOnPromoWebViewWillAppear(const std::string& data);
    void InvokeOnPromoWebViewDidDisappear(const std::string& data);
    void InvokeOnParentsWebViewWillAppear(const std::string& data);
    void InvokeOnParentsWebViewDidDisappear(const std::string& data);
    void InvokeOnWebViewWillAppear(const std::string& data);
    void InvokeOnWebViewDidDisappear(const std::string& data);
    void InvokeOnVideoWillAppear();
    void InvokeOnVideoDidDisappear(const std::string& data);
    void InvokeOnCloseButtonClicked(const std::string& data);
    void OnSettingsTap();
    void OnParentsTap();
    void OnPromoTap(const std::string& data);
    void OnParentsDeferred(const std::string& url);
    void OnOpenURL(const std::string& url);
    void OnWebViewCustomLink(const std::string& url);
    void OnAudioFocusChange(const std::string&) {}

    // ---- Load results ----
    void OnServiceComplete(Service* service);
    void OnServiceError(Service* service);
    void OnPromoComplete(Promo* promo, const std::string& message);
    void OnPromoError(Promo* promo, const std::string& error);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void RegisterSettings();
    // The grown-ups' tiles: the host's own GUI off, the click event (if any), the lock, then
    // `onSuccess` when it passed.
    void OpenBehindLock(const char* context, const char* clickEvent,
                        std::function<void()> onSuccess);
    void AfterLock(const std::string& where, bool success, const std::function<void()>& onSuccess);
    void StartFadeOut();
    void StartFadeIn();
    // The game's master volume from `from` to `to` in 20 steps of real time, from the next
    // frame on.
    engine::Routine FadeVolume(float from, float to);

    engine::Ref<Analytics> m_Analytics;
    engine::Ref<Native> m_Native;
    engine::Ref<Settings> m_Settings;
    engine::Ref<Parents> m_Parents;
    engine::Ref<Promo> m_Promo;
    engine::Ref<Service> m_Service;
    engine::Ref<engine::GameObject> gesturesInitializer;
    int promoCompleteId = 0, promoErrorId = 0, serviceCompleteId = 0, serviceErrorId = 0;
};

}  // namespace vumo::orvix
