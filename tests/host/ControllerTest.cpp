/*
 * Runs the controller and its child services against a recording host and compares, in order, the
 * exact calls that reach the Java side. A test acts through Facade or sends a message as the host
 * would, then reads the recorded calls, the state of the controller, native, promo or service
 * object, or the audio volume. State carries over within a test, so calls are cleared just before
 * the action under test, and platform data and player switches are set before start-up. Fades and
 * loads advance with the frames a test runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/host/AndroidSettings.h"
#include "src/host/Controller.h"
#include "src/host/Facade.h"
#include "src/host/Native.h"
#include "src/host/Promo.h"
#include "src/host/Service.h"
#include "tests/host/HostFixture.h"

using namespace vumo::orvix;
using tiko::test::NB;
using tiko::test::Track;

namespace {

using Strings = std::vector<std::string>;

class ControllerTest : public tiko::test::HostFixture {
  protected:
    // Starts the controller and lets the service's load fail, so that later changes of service
    // state come from the test itself. Clearing the calls drops "App Started" and the first
    // TogglePromo(false), which would otherwise lead every expected list. The pointer is borrowed
    // and dies with the controller's game object.
    Controller* Started() {
        Facade::OnApplicationStart();
        Frames(2);  // the service's load gives up in the frame after
        ClearCalls();
        return Controller::ExistingInstance();
    }
};

TEST_F(ControllerTest, StartsUpOnceWithItsChildren) {
    EXPECT_FALSE(Controller::ExistingInstance());
    Facade::OnApplicationStart();
    Controller* c = Controller::ExistingInstance();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->State, ControllerState::Started);
    // Lists are compared element by element, so a changed order fails as surely as an extra call.
    EXPECT_EQ(Calls(), (Strings{Track("App Started"), NB("TogglePromo(false, \"\")")}));
    Strings children;
    for (engine::Transform* t : c->transform()->children())
        children.push_back(t->gameObject()->name());
    EXPECT_EQ(children,
              (Strings{"Analytics", "Lock", "Parents", "Promo", "Native", "Service", "Settings"}));
    EXPECT_EQ(c->gameObject()->sceneHandle(), engine::SceneManager::PersistentSceneHandle());
    // The text comes from the fixture's platform data: "Toggle" turns into 1, "ToggleAlert" into
    // 3, and the string "true" into a JSON boolean.
    EXPECT_EQ(AndroidSettings::GetSettingsString(),
              R"([{"Name":"parents_enabled","Type":1,"DefaultValue":true},)"
              R"({"Name":"cross_promotion_enabled","Type":3,"DefaultValue":true}])");

    // Starting again, through the facade or on the controller itself, must send nothing, or "App
    // Started" would be counted twice.
    ClearCalls();
    Facade::OnApplicationStart();
    c->OnApplicationStart();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Controller::Instance(), c);
    // Without a service address the load fails once, quietly for the player.
    Frames(2);
    EXPECT_EQ(c->service()->State, ServiceState::Error);
    EXPECT_EQ(c->service()->Error, "Could not retrieve a valid ConfigUrl");
}

// A game may show the menu without starting the services first. The start-up calls must then come
// ahead of the tile calls, within the same ShowGUI.
TEST_F(ControllerTest, ShowGuiBeforeStartUpStartsFirstAndShowsTheTiles) {
    Facade::ShowGUI(true, false);
    Controller* c = Controller::ExistingInstance();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->State, ControllerState::Visible);
    EXPECT_EQ(Calls(), (Strings{Track("App Started"), NB("TogglePromo(false, \"\")"),
                                NB("ToggleGrownups(true)"), NB("ToggleSettings(true)")}));
    ClearCalls();
    // A late start must not take the state back from Visible to Started.
    Facade::OnApplicationStart();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(c->State, ControllerState::Visible);
    // Animated or not, the same calls.
    Facade::ShowGUI(false, false);
    Strings still = Calls();
    ClearCalls();
    Facade::ShowGUI(true, false);
    EXPECT_EQ(Calls(), still);
}

TEST_F(ControllerTest, HideGuiHidesEveryTile) {
    Started();
    Facade::ShowGUI(true, false);
    ClearCalls();
    Facade::HideGUI(true);
    EXPECT_EQ(Controller::ExistingInstance()->State, ControllerState::Hidden);
    // Hiding goes settings, grown-ups, promo, while showing begins with the grown-ups.
    // TogglePromo(false) is sent although the promo tile was not on screen.
    EXPECT_EQ(Calls(), (Strings{NB("ToggleSettings(false)"), NB("ToggleGrownups(false)"),
                                NB("TogglePromo(false, \"\")")}));
    Native* n = Controller::ExistingInstance()->native();
    // The flags are this side's own record of the tiles, so they are checked apart from the calls.
    EXPECT_FALSE(n->isSettingsTileVisible || n->isParentsTileVisible || n->isPromoTileVisible);
}

// One row of the tile table. The strings are held as bare pointers, so they must be literals or
// otherwise outlive the test run.
struct TileCase {
    const char* name;
    // Null keeps the fixture's default platform data.
    const char* platform;
    // With -1 the preference is not written, and the tile then behaves as if switched on; 0 is off
    // and 1 is on.
    int parentsSwitch;  // -1: absent
    int promoSwitch;
    Strings shown;  // what ShowGUI asks the host for
    // Tells whether the service has left its Unknown state two frames after start-up. A load that
    // ends in an error counts as well.
    bool serviceLoads;
    // googletest finds this through the argument's type and prints the case name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }
};

class TileRules : public tiko::test::HostFixture, public ::testing::WithParamInterface<TileCase> {};

TEST_P(TileRules, FollowThePlatformDataAndThePlayersSwitches) {
    const TileCase& t = GetParam();
    // Platform data and switches go in before the start, because start-up already decides from
    // them whether the service loads.
    if (t.platform) UsePlatform(t.platform);
    if (t.parentsSwitch >= 0) engine::PlayerPrefs::SetInt("parents_enabled", t.parentsSwitch);
    if (t.promoSwitch >= 0) engine::PlayerPrefs::SetInt("cross_promotion_enabled", t.promoSwitch);
    Facade::OnApplicationStart();
    Frames(2);
    Controller* c = Controller::ExistingInstance();
    EXPECT_EQ(c->service()->State != ServiceState::Unknown, t.serviceLoads);
    // Start-up sends a TogglePromo(false) of its own, which must not mix with what ShowGUI asks
    // for.
    ClearCalls();
    Facade::ShowGUI(true, false);
    EXPECT_EQ(Calls(), t.shown);
}

// The settings tile is turned off for the build although there is a setting to list; the grown-ups
// tile does not depend on it.
const char* kNoSettingsTile = R"({"Vendor": "GooglePlay", "SettingsEnabled": false,
    "ParentsEnabled": true, "PromoEnabled": true, "AnalyticsMode": "Debug", "IsTrackingEnabled": true,
    "Settings": [{"Key": "parents_enabled", "Type": "Toggle", "DefaultValue": "true"}]})";
// The settings tile is allowed, but the one listed entry gives the player nothing to change, so
// the tile stays away.
const char* kNoSettingsListed = R"({"Vendor": "GooglePlay", "SettingsEnabled": true,
    "ParentsEnabled": true, "PromoEnabled": true, "Settings": [{"Key": "odd", "Type": 3}]})";
// Without a parents page its switch drops out, yet music_enabled remains, so the settings tile
// still has something to show.
const char* kNoParentsPage = R"({"Vendor": "GooglePlay", "SettingsEnabled": true,
    "ParentsEnabled": false, "PromoEnabled": true,
    "Settings": [{"Key": "parents_enabled", "Type": "Toggle", "DefaultValue": "true"},
                 {"Key": "music_enabled", "Type": "Toggle", "DefaultValue": "true"}]})";
// Turning promo off takes the sole setting with it, so no settings tile appears. ShowGUI then
// sends TogglePromo(false) outright and the service still loads, whereas a player who switches
// promo off stops the load and gets no promo call.
const char* kNoPromo = R"({"Vendor": "GooglePlay", "SettingsEnabled": true,
    "ParentsEnabled": true, "PromoEnabled": false,
    "Settings": [{"Key": "cross_promotion_enabled", "Type": "ToggleAlert", "DefaultValue": "true"}]})";

// The names become test name suffixes, so they must be unique and made of letters and digits. Each
// list follows the order of sending, grown-ups before settings.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileRules,
    ::testing::Values(
        TileCase{"EveryTile",
                 nullptr,
                 -1,
                 -1,
                 {NB("ToggleGrownups(true)"), NB("ToggleSettings(true)")},
                 true},
        TileCase{"ParentsSwitchedOff", nullptr, 0, -1, {NB("ToggleSettings(true)")}, true},
        TileCase{"ParentsSwitchedOn",
                 nullptr,
                 1,
                 -1,
                 {NB("ToggleGrownups(true)"), NB("ToggleSettings(true)")},
                 true},
        TileCase{"PromoSwitchedOff",
                 nullptr,
                 -1,
                 0,
                 {NB("ToggleGrownups(true)"), NB("ToggleSettings(true)")},
                 false},
        TileCase{"BuildWithoutSettingsTile",
                 kNoSettingsTile,
                 -1,
                 -1,
                 {NB("ToggleGrownups(true)")},
                 true},
        TileCase{"NoSettingToOffer", kNoSettingsListed, -1, -1, {NB("ToggleGrownups(true)")}, true},
        TileCase{
            "BuildWithoutParentsPage", kNoParentsPage, -1, -1, {NB("ToggleSettings(true)")}, true},
        TileCase{"BuildWithoutPromo",
                 kNoPromo,
                 -1,
                 -1,
                 {NB("ToggleGrownups(true)"), NB("TogglePromo(false, \"\")")},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, SettingsOfBuildsWithoutTheirTileAreNotOffered) {
    UsePlatform(kNoParentsPage);
    Facade::OnApplicationStart();
    // Of the two listed settings, parents_enabled is filtered out because the page is disabled,
    // and music_enabled passes through as type 1.
    EXPECT_EQ(AndroidSettings::GetSettingsString(),
              R"([{"Name":"music_enabled","Type":1,"DefaultValue":true}])");
}

TEST_F(ControllerTest, SansPromoNeverShowsThePromoTile) {
    Controller* c = Started();
    // The second argument asks for the menu without the promo tile, which gives a state of its own
    // and an explicit TogglePromo(false).
    Facade::ShowGUI(true, true);
    EXPECT_EQ(c->State, ControllerState::SansPromoVisible);
    EXPECT_EQ(Calls(), (Strings{NB("ToggleGrownups(true)"), NB("ToggleSettings(true)"),
                                NB("TogglePromo(false, \"\")")}));
    // A promo load that completes meanwhile leaves it hidden.
    ClearCalls();
    // Filling in the data and calling the completion handler directly stands in for a finished
    // download, so no network is needed.
    c->service()->PromoData =
        ServicePromoData{"https://example.org/tile.png", "https://example.org/p", "", "", ""};
    c->OnServiceComplete(c->service());
    // The promo does finish loading; it is the controller's state that keeps the tile off the
    // screen.
    EXPECT_EQ(c->promo()->State, PromoState::Complete);
    EXPECT_TRUE(CallsOf({"TogglePromo"}).empty()) << ::testing::PrintToString(Calls());
    EXPECT_FALSE(c->native()->isPromoTileVisible);
}

TEST_F(ControllerTest, WebViewCallbacksFadeTheSoundOutAndBackIn) {
    Controller* c = Started();
    Facade::ShowGUI(true, false);
    int appeared = 0, gone = 0, parentsAppeared = 0;
    Facade::OnWebViewWillAppear.Add([&] { ++appeared; });
    Facade::OnWebViewDidDisappear.Add([&] { ++gone; });
    Facade::OnParentsWebViewWillAppear.Add([&] { ++parentsAppeared; });

    // Opening the parents page raises the general web view event as well as the parents one, so
    // each counter goes up once.
    Message("InvokeOnParentsWebViewWillAppear");
    EXPECT_TRUE(c->native()->isParentsWebViewVisible);
    EXPECT_TRUE(Facade::IsModalOpen());
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(parentsAppeared, 1);
    // One frame's wait, then a twentieth of the volume every 0.05 s.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
    // Message has already run one frame, which was the fade's wait, so this frame takes the first
    // step from 1.0 to 0.95.
    Frames(1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.95f);
    // Half a second is ten steps of 0.05, from 0.95 to about 0.45. The tolerance of 0.051 allows
    // for one step more or less at a frame boundary.
    Seconds(0.5f);
    EXPECT_NEAR(engine::AudioListener::volume, 0.45f, 0.051f);
    // A full fade takes twenty steps, about one second, so 1.1 seconds in total ends at zero.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);

    Message("InvokeOnParentsWebViewDidDisappear");
    EXPECT_FALSE(c->native()->isParentsWebViewVisible);
    EXPECT_EQ(gone, 1);
    // The fade back in has the same one-frame wait, so the first step gives 0.05.
    Frames(1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.05f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
}

TEST_F(ControllerTest, APromoWebViewClosingWithAnErrorReloadsThePromoData) {
    Controller* c = Started();
    Facade::ShowGUI(true, false);
    // The data is made complete and fresh by hand, so a reload after the close can come from the
    // error alone and not from its age.
    c->service()->State = ServiceState::Complete;
    c->service()->Timestamp = static_cast<float>(engine::Time::realtimeSinceStartup);
    Message("InvokeOnPromoWebViewWillAppear");
    EXPECT_TRUE(c->native()->isPromoWebViewVisible);
    Message("InvokeOnPromoWebViewDidDisappear", "error");
    EXPECT_FALSE(c->native()->isPromoWebViewVisible);
    // Cleared and asked again: the load starts over.
    EXPECT_NE(c->service()->State, ServiceState::Complete);
}

TEST_F(ControllerTest, VideosHideTheTilesAndBringThemBack) {
    Controller* c = Started();
    Facade::ShowGUI(true, false);
    ClearCalls();
    Message("InvokeOnVideoWillAppear");
    EXPECT_TRUE(Facade::isVideoVisible());
    // A video hides promo, grown-ups and settings in this order, unlike HideGUI, which starts with
    // the settings.
    EXPECT_EQ(Calls(), (Strings{NB("TogglePromo(false, \"\")"), NB("ToggleGrownups(false)"),
                                NB("ToggleSettings(false)")}));
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
    ClearCalls();
    Message("InvokeOnVideoDidDisappear");
    EXPECT_FALSE(Facade::isVideoVisible());
    // Promo calls are filtered out here, because this check is about the two tiles that were
    // visible before the video.
    EXPECT_EQ(CallsOf({"ToggleGrownups", "ToggleSettings"}),
              (Strings{NB("ToggleGrownups(true)"), NB("ToggleSettings(true)")}));
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
    // The controller still counts as Visible after the video, which is hidden and restored tile by
    // tile rather than through HideGUI.
    EXPECT_EQ(c->State, ControllerState::Visible);

    // A video over a hidden menu leaves the tiles hidden.
    Facade::HideGUI(false);
    Message("InvokeOnVideoWillAppear");
    // Cleared after the video has opened, so that just the closing is judged.
    ClearCalls();
    Message("InvokeOnVideoDidDisappear");
    EXPECT_TRUE(CallsOf({"ToggleGrownups", "ToggleSettings"}).empty());
}

TEST_F(ControllerTest, PauseHidesTheTilesAndResumeShowsThemAgain) {
    Started();
    Facade::ShowGUI(true, false);
    ClearCalls();
    engine::Application::SendPause(true);
    // The settings tile is left alone on pause; promo and grown-ups are hidden.
    EXPECT_EQ(Calls(), (Strings{NB("TogglePromo(false, \"\")"), NB("ToggleGrownups(false)")}));
    ClearCalls();
    // Resuming reads the switch again, so the grown-ups tile gets false while the settings tile
    // gets true.
    engine::PlayerPrefs::SetInt("parents_enabled", 0);  // changed while away
    engine::Application::SendPause(false);
    EXPECT_EQ(CallsOf({"ToggleGrownups", "ToggleSettings"}),
              (Strings{NB("ToggleGrownups(false)"), NB("ToggleSettings(true)")}));
}

TEST_F(ControllerTest, ResumingUnderTheParentsPageWaitsForItToClose) {
    Controller* c = Started();
    Facade::ShowGUI(true, false);
    Message("InvokeOnParentsWebViewWillAppear");
    // Leaves the fade part way, so the silence checked after the resume cannot be the fade's own
    // end.
    Seconds(0.3f);
    ClearCalls();
    engine::Application::SendPause(true);
    // With the parents page open, the pause does not hide the grown-ups tile; only promo is told
    // to go.
    EXPECT_EQ(Calls(), (Strings{NB("TogglePromo(false, \"\")")}));
    engine::Application::SendPause(false);
    // No frame has run since the resume, so the volume was cut at once rather than faded.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_TRUE(c->ShouldReloadParentsAfterWebViewClose);
    EXPECT_TRUE(CallsOf({"ToggleGrownups"}).empty());
    // Longer than a full fade, to show that nothing turns the sound up again behind the open page.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
    ClearCalls();
    // Closing the page carries out the postponed reload and clears its flag.
    Message("InvokeOnParentsWebViewDidDisappear");
    EXPECT_FALSE(c->ShouldReloadParentsAfterWebViewClose);
    EXPECT_EQ(CallsOf({"ToggleGrownups"}), (Strings{NB("ToggleGrownups(true)")}));
}

TEST_F(ControllerTest, PauseWhileHiddenTouchesNoTile) {
    Started();
    engine::Application::SendPause(true);
    engine::Application::SendPause(false);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ControllerTest, TheCloseButtonIsAskedForOnceAndOnlyOnPanasonic) {
    Started();
    Facade::ShowGUI(true, false);
    Facade::ShowGUI(true, false);
    EXPECT_TRUE(CallsOf({"ShowFlightCloseButton"}).empty());
    // The reset leaves the process as if newly started, so the platform data and isPlaying have to
    // be set again before ShowGUI can start a new controller.
    engine::ResetStatics();
    UsePlatform(R"({"Vendor": "Panasonic", "SettingsEnabled": true})");
    engine::Application::isPlaying = true;
    Facade::ShowGUI(true, false);
    Facade::HideGUI(true);
    Facade::ShowGUI(true, false);
    // Two shows with a hide between them ask for the button once.
    EXPECT_EQ(CallsOf({"ShowFlightCloseButton"}), (Strings{NB("ShowFlightCloseButton()")}));

    int clicked = 0;
    Facade::OnCloseButtonClicked.Add([&] { ++clicked; });
    Message("InvokeOnCloseButtonClicked");
    EXPECT_EQ(clicked, 1);
    // The click reaches the subscriber and also asks the application to quit; the fixture's
    // tear-down clears that request.
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(ControllerTest, QuittingMakesNoNewController) {
    Controller* c = Started();
    engine::Application::SendQuit();
    EXPECT_TRUE(Controller::IsQuitting);
    // An existing controller can still be reached while quitting; what stops is the making of a
    // new one.
    EXPECT_EQ(Controller::Instance(), c);
    // From here on c is dangling and must not be used.
    engine::DestroyImmediate(c->gameObject());
    EXPECT_FALSE(Controller::Instance());
    ClearCalls();
    // These calls would normally create or reach a controller; now they must pass quietly without
    // one.
    Facade::ShowGUI(true, false);
    Facade::TrackEvent("Quit", true);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(Facade::isVideoVisible());
}

TEST_F(ControllerTest, NothingStartsWhileTheApplicationIsNotRunning) {
    engine::Application::isPlaying = false;
    Facade::OnApplicationStart();
    Facade::ShowGUI(true, false);
    EXPECT_FALSE(Controller::ExistingInstance());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ControllerTest, NavigationRequestsReachTheirSubscribers) {
    Started();
    Strings deferred, navigated;
    Message("OnParentsDeferred", "https://elsewhere.example/");  // no subscriber: nothing
    Facade::DeferOpenWebView.Add([&](const std::string& url) { deferred.push_back(url); });
    // The id is kept because Remove needs it to end this one subscription.
    int id = Facade::OnWebNavigation.Add([&](const std::string& url) { navigated.push_back(url); });
    Message("OnParentsDeferred", "https://elsewhere.example/");
    Message("OnWebViewCustomLink", "tiko://shelf");
    Facade::OnWebNavigation.Remove(id);
    Message("OnWebViewCustomLink", "tiko://again");
    Message("OnAudioFocusChange", "loss");
    // The subscriber receives the ParentsURL of the platform data, not the address carried by the
    // message.
    EXPECT_EQ(deferred, (Strings{"https://example.org/for-parents/tiko"}));
    EXPECT_EQ(navigated, (Strings{"tiko://shelf"}));
    // None of the messages, including the one sent without a subscriber and the audio focus
    // change, may log above the ordinary level.
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(ControllerTest, StaleDataIsLoadedAgainOnlyAfterTwoMinutes) {
    Controller* c = Started();
    Facade::ShowGUI(true, false);
    Service* s = c->service();
    s->State = ServiceState::Complete;
    s->Timestamp = static_cast<float>(engine::Time::realtimeSinceStartup);
    // The clock is moved by hand and no frame runs, so the ages are 119 and then 121 seconds, on
    // either side of the two-minute limit.
    engine::Time::realtimeSinceStartup += 119;
    Facade::ShowGUI(true, false);
    EXPECT_EQ(s->State, ServiceState::Complete);
    engine::Time::realtimeSinceStartup += 2;
    Facade::ShowGUI(true, false);
    EXPECT_NE(s->State, ServiceState::Complete);
    // Clearing the stale data also puts the timestamp back to zero.
    EXPECT_EQ(s->Timestamp, 0.0f);
}

}  // namespace
