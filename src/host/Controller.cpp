/*
 * Builds the host bridge as one object tree that outlives scene changes, and decides when its
 * settings, parents and promo tiles are shown. State drives the tiles: ShowGUI and HideGUI set it,
 * and the Reload and Turn methods read it to switch each tile on or off. Promo content arrives in
 * two stages, the service's data first and then the promo itself, each reported through a
 * callback. Host messages about pages and videos fade the sound and refresh the tiles, and taps on
 * settings and parents run their action only after the parental lock is passed.
 */
#include "src/host/Controller.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "src/host/Analytics.h"
#include "src/host/AndroidSettings.h"
#include "src/host/GesturesInitializer.h"
#include "src/host/MixpanelConstants.h"
#include "src/host/Native.h"
#include "src/host/ParentalLock.h"
#include "src/host/Parents.h"
#include "src/host/Promo.h"
#include "src/host/Service.h"
#include "src/host/Settings.h"
#include "src/host/StringSetting.h"
#include "src/host/ToggleAlertSetting.h"
#include "src/host/ToggleSetting.h"
#include "src/platform/PlatformAPI.h"
#include "src/platform/PlatformSettingsMultiplexer.h"

namespace vumo::orvix {

using engine::GameObject;
using engine::JsonValue;
using platform::PlatformData;
using platform::VumoSettingType;

// Ties message names to methods. The senders know only these strings, so a method can be renamed
// freely, but a changed string no longer reaches it.
ENGINE_MESSAGE_TABLE(
    Controller, engine::Behaviour,
    {"InvokeOnPromoWebViewWillAppear", &Controller::InvokeOnPromoWebViewWillAppear},
    {"InvokeOnPromoWebViewDidDisappear", &Controller::InvokeOnPromoWebViewDidDisappear},
    {"InvokeOnParentsWebViewWillAppear", &Controller::InvokeOnParentsWebViewWillAppear},
    {"InvokeOnParentsWebViewDidDisappear", &Controller::InvokeOnParentsWebViewDidDisappear},
    {"InvokeOnWebViewWillAppear", &Controller::InvokeOnWebViewWillAppear},
    {"InvokeOnWebViewDidDisappear", &Controller::InvokeOnWebViewDidDisappear},
    {"InvokeOnVideoWillAppear", &Controller::InvokeOnVideoWillAppear},
    {"InvokeOnVideoDidDisappear", &Controller::InvokeOnVideoDidDisappear},
    {"InvokeOnCloseButtonClicked", &Controller::InvokeOnCloseButtonClicked},
    {"OnSettingsTap", &Controller::OnSettingsTap}, {"OnParentsTap", &Controller::OnParentsTap},
    {"OnPromoTap", &Controller::OnPromoTap}, {"OnParentsDeferred", &Controller::OnParentsDeferred},
    {"OnOpenURL", &Controller::OnOpenURL},
    {"OnWebViewCustomLink", &Controller::OnWebViewCustomLink},
    {"OnAudioFocusChange", &Controller::OnAudioFocusChange})

namespace {

// Age in real seconds beyond which IsExpired has the promo data loaded again.
constexpr float kStaleAfterSeconds = 120.0f;
constexpr int kFadeSteps = 20;  // 0.05 of volume each, 0.05 s apart

engine::Ref<Controller>& InstanceRef() {
    static engine::Ref<Controller> instance;
    // The initialiser of this static runs on the first call only, so the reset is registered once.
    // The reset also clears IsQuitting, without which Instance would refuse to create a controller
    // after an earlier run had quit.
    static bool registered = [] {
        engine::RegisterStaticReset(&instance, [] {
            instance.reset();
            Controller::IsQuitting = false;
        });
        return true;
    }();
    (void)registered;
    return instance;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Reads a setting's default text as a switch: " True " gives true, while "1", "yes" and empty text
// give false.
bool IsTrueText(const std::string& s) {
    std::string t = Trim(s);
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true";
}

// Finds a child component on first use and keeps the reference. While the reference is empty each
// call searches again, and the result can be null, which is why callers test it before use.
template <class T>
T* FindChild(engine::Ref<T>& cache, const Controller* owner) {
    if (!cache) cache = owner->gameObject()->GetComponentInChildren<T>(true);
    return cache.get();
}

}  // namespace

// ---- Creation ----

Controller* Controller::ExistingInstance() {
    return InstanceRef().get();
}

Native* Controller::ExistingNative() {
    Controller* c = ExistingInstance();
    return c ? c->native() : nullptr;
}

Controller* Controller::Instance() {
    engine::Ref<Controller>& instance = InstanceRef();
    // Without an instance this returns null when the application is not playing or is quitting, so
    // late callers during shutdown do not bring the tree back.
    if (instance || !engine::Application::isPlaying || IsQuitting) return instance.get();
    GameObject* root = GameObject::Create(kObjectName);
    Controller* controller = root->AddComponent<Controller>();
    // Stored before the children are added, so a child that asks for Instance while it is being
    // set up gets this controller and does not start a second tree.
    instance = controller;
    GameObject::Create("Analytics", root->transform())->AddComponent<Analytics>();
    GameObject::Create("Lock", root->transform());
    GameObject::Create("Parents", root->transform())->AddComponent<Parents>();
    GameObject::Create("Promo", root->transform())->AddComponent<Promo>();
    GameObject::Create("Native", root->transform())->AddComponent<Native>();
    GameObject::Create("Service", root->transform())->AddComponent<Service>();
    GameObject::Create("Settings", root->transform())->AddComponent<Settings>();
    engine::SceneManager::DontDestroyOnLoad(root);
    return controller;
}

Analytics* Controller::analytics() {
    return FindChild(m_Analytics, this);
}
Native* Controller::native() {
    return FindChild(m_Native, this);
}
Settings* Controller::settings() {
    return FindChild(m_Settings, this);
}
Parents* Controller::parents() {
    return FindChild(m_Parents, this);
}
Promo* Controller::promo() {
    return FindChild(m_Promo, this);
}
Service* Controller::service() {
    return FindChild(m_Service, this);
}

// ---- Derived values ----

const PlatformData& Controller::GetPlatformData() {
    return platform::PlatformAPI::Instance().GetRuntimePlatformData();
}

bool Controller::SettingsEnabled() const {
    constexpr bool kRunningOnAndroid = true;  // see the declaration
    return kRunningOnAndroid && GetPlatformData().SettingsEnabled();
}
bool Controller::TrackingEnabled() const {
    return GetPlatformData().IsTrackingEnabled();
}
bool Controller::ParentsEnabled() const {
    return GetPlatformData().ParentsEnabled();
}
bool Controller::PromoEnabled() const {
    return GetPlatformData().PromoEnabled();
}

ServiceMode Controller::GetServiceMode() const {
    switch (GetPlatformData().CrossPromoApiMode()) {
        case PlatformData::Mode::Release:
            return ServiceMode::Release;
        case PlatformData::Mode::Debug:
            return ServiceMode::Debug;
        default:
            return ServiceMode::Unknown;
    }
}

bool Controller::IsExpired() {
    // Without a service the stamp is 0, so the data counts as expired once the app has run for
    // more than 120 seconds. With a stamp of 30 it is still fresh at 150 and expired at 151.
    Service* s = service();
    float stamp = s ? s->Timestamp : 0.0f;
    return engine::Time::realtimeSinceStartup - stamp > kStaleAfterSeconds;
}

// ---- Start-up and the tiles ----

void Controller::SendEventAppStarted() {
    if (Analytics* a = analytics()) a->TrackEvent(MixpanelConstants::EventAppStarted);
}

void Controller::OnApplicationStart() {
    // Only the first call does the work. Later ones, such as those from each ShowGUI, find State
    // already moved on and return.
    if (State != ControllerState::Unknown) return;
    State = ControllerState::Starting;
    SendEventAppStarted();
    // Has to come before the settings tile is turned on, because TurnSettingsContentOn does
    // nothing while no setting is registered.
    RegisterSettings();
    TurnSettingsContentOn(true);
    if (Promo* p = promo()) {
        p->Clear();
        // The promo and service handlers are attached before the first Load below, so a result
        // that arrives at once is not missed.
        promoCompleteId = p->OnComplete.Add(
            [this](Promo* promo, const std::string& m) { OnPromoComplete(promo, m); });
        promoErrorId =
            p->OnError.Add([this](Promo* promo, const std::string& e) { OnPromoError(promo, e); });
    }
    if (Service* s = service()) {
        s->Clear();
        serviceCompleteId = s->OnComplete.Add([this](Service* svc) { OnServiceComplete(svc); });
        serviceErrorId = s->OnError.Add([this](Service* svc) { OnServiceError(svc); });
    }
    if (ParentsEnabled()) TurnParentsContentOn(true);
    if (Promo::IsEnabled())
        if (Service* s = service()) s->Load();
    State = ControllerState::Started;
}

void Controller::RegisterSettings() {
    for (const platform::VumoSetting& entry : GetPlatformData().Settings()) {
        // The parents and promo switches are left out of the settings screen when the platform
        // data turns their feature off.
        if (entry.Key == Parents::ParentsPrefsKey && !GetPlatformData().ParentsEnabled()) continue;
        if (entry.Key == Promo::PromoPrefsKey && !GetPlatformData().PromoEnabled()) continue;
        switch (entry.Type) {
            case VumoSettingType::Toggle:
                AndroidSettings::RegisterSetting(
                    std::make_shared<ToggleSetting>(entry.Key, IsTrueText(entry.DefaultValue)));
                break;
            case VumoSettingType::String:
                AndroidSettings::RegisterSetting(
                    std::make_shared<StringSetting>(entry.Key, entry.DefaultValue));
                break;
            case VumoSettingType::ToggleAlert:
                AndroidSettings::RegisterSetting(std::make_shared<ToggleAlertSetting>(
                    entry.Key, IsTrueText(entry.DefaultValue)));
                break;
            case VumoSettingType::Unknown:
                break;
        }
    }
}

void Controller::ShowGUI(bool /*animated: the tiles appear the same either way*/, bool hidePromo) {
    // Must run before State is set: it works only while State is Unknown, and it ends by setting
    // Started, which would overwrite the visible state chosen here.
    OnApplicationStart();
    State = hidePromo ? ControllerState::SansPromoVisible : ControllerState::Visible;
    ReloadParentsContent(false);
    ReloadSettingsContent();
    ReloadPromoContent(false);
    // The flag keeps the host from being asked for the button again on each later ShowGUI.
    if (GetPlatformData().Vendor() == platform::Vendor::Panasonic && !CloseButtonVisible) {
        CloseButtonVisible = true;
        if (Native* n = native()) n->ShowCloseButton();
    }
}

void Controller::HideGUI(bool animated) {
    State = ControllerState::Hidden;
    TurnSettingsContentOff(animated);
    TurnParentsContentOff(animated);
    TurnPromoContentOff(animated);
}

void Controller::TurnSettingsContentOn(bool animated) {
    if (!SettingsEnabled() || AndroidSettings::IsEmpty()) return;
    if (IsShown())
        if (Settings* s = settings()) s->TurnContentOn(animated);
}

void Controller::TurnSettingsContentOff(bool animated) {
    if (SettingsEnabled())
        if (Settings* s = settings()) s->TurnContentOff(animated);
}

void Controller::TurnParentsContentOn(bool animated) {
    if (!ParentsEnabled()) return;
    if (IsShown())
        if (Parents* p = parents()) p->TurnContentOn(animated);
}

void Controller::TurnParentsContentOff(bool animated) {
    if (Parents* p = parents()) p->TurnContentOff(animated);
}

void Controller::TurnPromoContentOn(bool animated) {
    Promo* p = promo();
    if (!p) return;
    // A promo that is switched off is hidden at once. One that is merely not ready, or not wanted
    // in the current State, is left as it is.
    if (!PromoEnabled() || !Promo::IsEnabled()) {
        p->TurnContentOff(false);
        return;
    }
    if (State != ControllerState::Visible || p->State != PromoState::Complete) return;
    JsonValue properties = JsonValue::object();
    // The impression event carries the promo's own data when there is some, else an empty object.
    // It is sent on each call that gets this far, so a tile that is turned on again after a reload
    // is counted again.
    if (Service* s = service(); s && s->PromoData) properties = s->PromoData->ToJson();
    if (Analytics* a = analytics())
        a->TrackEvent(MixpanelConstants::EventXPromoImpressionIconOnHomeScreen, properties);
    p->TurnContentOn(animated);
}

void Controller::TurnPromoContentOff(bool animated) {
    // With the promo feature off, the tile goes without animation even if the caller asked for
    // one.
    if (Promo* p = promo()) p->TurnContentOff(animated && PromoEnabled());
}

void Controller::ReloadSettingsContent() {
    if (!GetPlatformData().SettingsEnabled()) return;
    if (IsShown())
        TurnSettingsContentOn(false);
    else
        TurnSettingsContentOff(false);
}

void Controller::ReloadParentsContent(bool force) {
    if (!IsShown()) {
        TurnParentsContentOff(false);
        return;
    }
    // Only a forced reload clears the old content first; otherwise the tile is just turned on
    // again.
    if (force)
        if (Parents* p = parents()) p->Clear();
    TurnParentsContentOn(true);
}

void Controller::ReloadPromoContent(bool force) {
    if (!Promo::IsEnabled()) return;
    if (State != ControllerState::Visible) {
        TurnPromoContentOff(false);
        return;
    }
    // Stale or forced data is thrown away and requested anew, and the method returns with the tile
    // still off. It comes back later, when OnServiceComplete starts the promo's load and
    // OnPromoComplete turns the tile on. Fresh data skips all this and goes straight to
    // TurnPromoContentOn.
    if (IsExpired() || force) {
        if (Promo* p = promo()) p->Clear();
        if (Service* s = service()) {
            s->Clear();
            s->Load();
        }
        return;
    }
    TurnPromoContentOn(true);
}

// ---- Load results ----

void Controller::OnServiceComplete(Service*) {
    // Second stage of the promo load: the service's data is there, so the promo can now load its
    // own content.
    if (Promo* p = promo()) p->Load();
}

void Controller::OnServiceError(Service*) {}

void Controller::OnPromoComplete(Promo*, const std::string&) {
    TurnPromoContentOn(true);
}

void Controller::OnPromoError(Promo*, const std::string&) {
    TurnPromoContentOff(false);
}

// ---- Pause and quit ----

void Controller::OnApplicationPause(bool paused) {
    // On pause the promo tile is hidden, and the parents tile too unless its page is open. On
    // resume each tile is refreshed, except that a tile whose page still covers the game only gets
    // a flag, and the matching DidDisappear message does the reload when the page closes.
    if (!IsShown()) return;
    Native* n = native();
    if (!n) return;
    if (paused) {
        if (Promo* p = promo()) p->TurnContentOff(false);
        if (!n->isParentsWebViewVisible)
            if (Parents* p = parents()) p->TurnContentOff(false);
        return;
    }
    // A page still covers the game, so the sound stays off after the resume; the fade-in that
    // follows its closing restores it.
    if (n->isParentsWebViewVisible || n->isPromoWebViewVisible) engine::AudioListener::volume = 0;
    if (n->isParentsWebViewVisible) {
        ShouldReloadParentsAfterWebViewClose = true;
    } else if (Parents* p = parents()) {
        // A build without the for-parents page never shows its tile, whatever the switch says.
        if (Parents::ForParentsEnabled() && ParentsEnabled())
            p->TurnContentOn(false);
        else
            p->TurnContentOff(false);
    }
    if (n->isPromoWebViewVisible) {
        ShouldReloadPromoAfterWebViewClose = true;
    } else if (!Promo::IsEnabled()) {
        if (Promo* p = promo()) p->TurnContentOff(false);
    } else if (Service* s = service(); s && s->PromoData) {
        // Promo data without an image address forces a new load. With one, the data is reloaded
        // only if it has expired.
        ReloadPromoContent(s->PromoData->ImageUrl.empty());
    } else {
        ReloadPromoContent(true);
    }
    ReloadSettingsContent();
}

void Controller::OnApplicationQuit() {
    // Set before the rest of the shutdown, so that a call to Instance from there on creates
    // nothing.
    IsQuitting = true;
    platform::PlatformSettingsMultiplexer::OnApplicationQuit();
}

// ---- Web views and videos ----

void Controller::InvokeOnPromoWebViewWillAppear(const std::string& data) {
    // The flag is set before the event is raised, so subscribers already see the page as open.
    // OnApplicationPause reads the same flag.
    if (Native* n = native()) n->isPromoWebViewVisible = true;
    OnPromoWebViewWillAppear.Raise();
    InvokeOnWebViewWillAppear(data);
}

void Controller::InvokeOnParentsWebViewWillAppear(const std::string& data) {
    if (Native* n = native()) n->isParentsWebViewVisible = true;
    OnParentsWebViewWillAppear.Raise();
    InvokeOnWebViewWillAppear(data);
}

void Controller::InvokeOnWebViewWillAppear(const std::string&) {
    OnWebViewDidAppear.Raise();
    StartFadeOut();
}

void Controller::InvokeOnPromoWebViewDidDisappear(const std::string& data) {
    // A reload follows when the app was resumed under the page or when the host reports "error".
    // The flag is cleared as it is used, so one resume causes one reload.
    if (ShouldReloadPromoAfterWebViewClose || data == "error") {
        ShouldReloadPromoAfterWebViewClose = false;
        ReloadPromoContent(true);
    }
    if (Native* n = native()) n->isPromoWebViewVisible = false;
    OnPromoWebViewDidDisappear.Raise();
    InvokeOnWebViewDidDisappear(data);
}

void Controller::InvokeOnParentsWebViewDidDisappear(const std::string& data) {
    if (ShouldReloadParentsAfterWebViewClose || data == "error") {
        ShouldReloadParentsAfterWebViewClose = false;
        ReloadParentsContent(true);
    }
    // Cleared before the event, so subscribers already see the page as closed.
    if (Native* n = native()) n->isParentsWebViewVisible = false;
    OnParentsWebViewDidDisappear.Raise();
    InvokeOnWebViewDidDisappear(data);
}

void Controller::InvokeOnWebViewDidDisappear(const std::string&) {
    OnWebViewDidDisappear.Raise();
    StartFadeIn();
}

void Controller::InvokeOnVideoWillAppear() {
    IsVideoPlaying = true;
    OnVideoDidAppear.Raise();
    // The tiles are hidden directly and State is not touched, because InvokeOnVideoDidDisappear
    // reads it to decide whether they come back.
    if (Promo* p = promo()) p->TurnContentOff(false);
    if (Parents* p = parents()) p->TurnContentOff(false);
    if (Settings* s = settings()) s->TurnContentOff(false);
    StartFadeOut();
}

void Controller::InvokeOnVideoDidDisappear(const std::string&) {
    IsVideoPlaying = false;
    OnVideoDidDisappear.Raise();
    if (State == ControllerState::Visible) {
        ReloadParentsContent(false);
        ReloadPromoContent(false);
        ReloadSettingsContent();
    }
    StartFadeIn();
}

void Controller::StartFadeOut() {
    StartCoroutine(FadeVolume(1.0f, 0.0f));
}
void Controller::StartFadeIn() {
    StartCoroutine(FadeVolume(0.0f, 1.0f));
}

// Moves the volume in 20 equal steps over about one second of real time, so it runs on even when
// game time is stopped. From 1 to 0 the first step gives 0.95 and the twentieth exactly 0. It
// starts from the given value and not from the current volume.
engine::Routine Controller::FadeVolume(float from, float to) {
    co_await engine::NextFrame();
    for (int step = 1; step <= kFadeSteps; ++step) {
        engine::AudioListener::volume =
            from + (to - from) * (static_cast<float>(step) / kFadeSteps);
        co_await engine::WaitForSecondsRealtime(0.05f);
    }
}

// ---- Taps ----

void Controller::OpenBehindLock(const char* context, const char* clickEvent,
                                std::function<void()> onSuccess) {
    // The prefab has to be registered before Instantiate can find it by name. The object made from
    // it lives as long as the lock is up, and AfterLock destroys it.
    GesturesInitializer::RegisterPrefab();
    gesturesInitializer = engine::Resources::Instantiate(kGesturesInitializer);
    // The host's interface is off while the lock is shown; AfterLock turns it on again whatever
    // the answer.
    if (Native* n = native()) n->SetGuiEnabled(false);
    // A null clickEvent means that no click is tracked here.
    if (clickEvent)
        if (Analytics* a = analytics()) a->TrackEvent(clickEvent);
    // Copied into a string because the lock answers later, when the caller's pointer may no longer
    // be valid.
    std::string where = context;
    // The onSuccess closures hold a bare this, so the answer goes through this reference, and they
    // run only if the controller still exists.
    engine::Ref<Controller> self(this);
    ParentalLock::Show([self, where, onSuccess = std::move(onSuccess)](bool success) {
        Controller* c = self.get();
        if (!c) return;  // the process is going away
        c->AfterLock(where, success, onSuccess);
    });
}

void Controller::AfterLock(const std::string& where, bool success,
                           const std::function<void()>& onSuccess) {
    // The interface comes back before onSuccess runs, so a page or settings screen is opened with
    // it already enabled.
    if (Native* n = native()) n->SetGuiEnabled(true);
    JsonValue properties = JsonValue::object();
    properties["unlocks"] = success ? "yes" : "no";
    properties["context"] = where;
    // Sent for both outcomes, with "unlocks" as "yes" or "no" and the place the lock was opened
    // from.
    if (Analytics* a = analytics())
        a->TrackEvent(MixpanelConstants::EventLockScreenImpression, properties);
    if (success) onSuccess();
    if (gesturesInitializer) engine::Destroy(gesturesInitializer.get());
    gesturesInitializer.reset();
}

void Controller::OnSettingsTap() {
    OpenBehindLock("settings", MixpanelConstants::EventSettingsClicksHomeScreenIcon, [this] {
        if (Native* n = native()) n->ShowSettings(AndroidSettings::GetSettingsString());
    });
}

void Controller::OnParentsTap() {
    // The click is tracked here and null is passed below, so it is not counted twice.
    if (Analytics* a = analytics())
        a->TrackEvent(MixpanelConstants::EventForParentsClicksHomeScreenIcon);
    OpenBehindLock("for parents", nullptr, [this] {
        if (Native* n = native())
            n->OpenParentsWebView(GetPlatformData().ParentsURL().value_or(""), false);
    });
}

void Controller::OnPromoTap(const std::string&) {
    // Tracked before the checks, so a tap counts even when there is no page to open.
    if (Analytics* a = analytics())
        a->TrackEvent(MixpanelConstants::EventXPromoClicksHomeScreenIcon);
    Service* s = service();
    if (!s || !s->PromoData || s->PromoData->PageUrl.empty()) return;
    // Copied because the service's data may be cleared or replaced by a reload while the lock is
    // still up.
    std::string page = s->PromoData->PageUrl;
    auto open = [this, page] {
        if (Native* n = native()) n->OpenWebView(page);
    };
    // The lock is asked for only where PagesLeaveTheGame is true; elsewhere the page opens
    // straight away.
    if (PagesLeaveTheGame())
        OpenBehindLock("cross promotion", nullptr, open);
    else
        open();
}

bool Controller::PagesLeaveTheGame() {
    return engine::Application::platform == kBrowserPlatform;
}

// ---- Navigation and the close button ----

void Controller::OnParentsDeferred(const std::string&) {
    // Without a subscriber the message is dropped. A platform that has no parents address gives
    // subscribers an empty string.
    if (DeferOpenWebView.HasSubscribers())
        DeferOpenWebView.Raise(GetPlatformData().ParentsURL().value_or(""));
}

void Controller::OnOpenURL(const std::string& url) {
    if (OnOpenURLEventHandler.HasSubscribers()) OnOpenURLEventHandler.Raise(url);
}

void Controller::OnWebViewCustomLink(const std::string& url) {
    if (OnWebNavigation.HasSubscribers()) OnWebNavigation.Raise(url);
}

void Controller::InvokeOnCloseButtonClicked(const std::string&) {
    // Subscribers are told before Quit is called, so they can still act while the game is running.
    OnCloseButtonClicked.Raise();
    engine::Application::Quit();
}

}  // namespace vumo::orvix
