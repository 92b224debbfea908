/*
 * Drives the start menu together with its host services, from a simulated tap or key to the
 * controller, the native calls and the views the host shows. The fixture builds a world, registers
 * the scenes and feeds in platform data; a test then installs a host, loads the menu and steps
 * frames or seconds. Results are read from the host's recorded call lines, from HostViews, which
 * holds the state of the open views, and from HostOverlay, which tells where a button is or that
 * there is none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/AnalyticsLog.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostOverlay.h"
#include "desktop/HostViews.h"
#include "desktop/InstallDesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/android/RecordingHost.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/KeyCode.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/host/Controller.h"
#include "src/host/Facade.h"
#include "src/host/Native.h"
#include "src/host/ParentalLock.h"
#include "src/host/Promo.h"
#include "src/host/Service.h"
#include "src/platform/PlatformAPI.h"
#include "src/scenes/StartMenuScene.h"
#include "tests/support/HostCalls.h"
#include "tests/support/TestWorld.h"

using namespace vumo::orvix;
using desktop::HostViews;
using tiko::test::TestWorld;

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kPlatform = tiko::test::kHostPlatformData;

Strings Lines(const engine::BasicHost& host) {
    return tiko::test::HostCallLines(host);
}
bool Has(const Strings& lines, const std::string& part) {
    return tiko::test::HasLine(lines, part);
}

// The start menu with the host services behind it, on a phone, with the desktop host (or, where
// a test asks, the recording one).
class HostScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // The preferences are process-wide, so they are closed before the new world is made and
        // again in TearDown, keeping one test's switches from the next.
        engine::PlayerPrefs::Close();
        world = std::make_unique<TestWorld>();
        // An empty scene to load when a test needs to leave the menu.
        engine::SceneManager::RegisterScene("Blank",
                                            [] { engine::GameObject::Create("Main Camera"); });
        tiko::RegisterStartMenuScene();
        vumo::platform::PlatformAPI::Instance().UseRuntimePlatformData(
            vumo::platform::PlatformData::FromJson(kPlatform));
    }
    void TearDown() override {
        // The world goes first, while the host is still installed; the globals that tests change
        // are put back after it.
        world.reset();
        engine::AndroidBridge::SetHost(nullptr);
        engine::PlayerPrefs::Close();
        engine::Application::ClearQuitRequest();
        // The web view test drives the global volume to 0, so it is restored even when that test
        // stops halfway.
        engine::AudioListener::volume = 1;
    }
    std::shared_ptr<desktop::DesktopHost> UseDesktopHost() {
        engine::AndroidBridge::SetHost(nullptr);
        desktop::InstallDesktopHost();
        auto host = std::dynamic_pointer_cast<desktop::DesktopHost>(engine::AndroidBridge::host());
        // Calls recorded up to here are dropped, so a test sees just what its own steps cause.
        host->ClearCalls();
        return host;
    }
    // The start menu, its tiles up.
    void OpenMenu() {
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
        // Just past the four seconds after which the tiles appear.
        world->Seconds(4.2f);
    }
    void Shot(const std::string& name) {
        EXPECT_TRUE(world->Screenshot(TestWorld::ScreenshotDir() / ("host-" + name + ".png")));
    }

    std::unique_ptr<TestWorld> world;
};

TEST_F(HostScene, TilesComeFourSecondsAfterTheMenuOpensAndGoWithIt) {
    auto host = std::make_shared<engine::RecordingHost>();
    // Must be in place before the menu loads, because the menu's first call creates the services
    // and reports "App Started", which is expected as the first line.
    engine::AndroidBridge::SetHost(host);
    ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
    world->Seconds(3.9f);
    EXPECT_FALSE(Has(Lines(*host), "ToggleSettings"));
    // Brings the total to 4.1 s; together with the check at 3.9 s this brackets the four-second
    // delay.
    world->Seconds(0.2f);
    Strings shown = Lines(*host);
    // The menu's first call makes the host services, which report the start.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "com.vumokesh.plugin.AnalyticsManager.trackEvent(\"App Started\")");
    EXPECT_TRUE(Has(shown, "NativeBridge.ToggleGrownups(true)"));
    EXPECT_TRUE(Has(shown, "NativeBridge.ToggleSettings(true)"));
    host->ClearCalls();
    ASSERT_TRUE(world->LoadScene("Blank"));
    // The whole list is compared, so the order of the three calls and the absence of others are
    // checked too.
    EXPECT_EQ(Lines(*host), (Strings{"com.vumokesh.NativeBridge.ToggleSettings(false)",
                                     "com.vumokesh.NativeBridge.ToggleGrownups(false)",
                                     "com.vumokesh.NativeBridge.TogglePromo(false, \"\")"}));
    // The controller outlives the scene.
    EXPECT_EQ(Controller::ExistingInstance()->State, ControllerState::Hidden);
}

TEST_F(HostScene, ATapOnEachTileReachesTheController) {
    auto host = UseDesktopHost();
    OpenMenu();
    Shot("tiles-phone");
    ASSERT_TRUE(desktop::HostOverlay::Instance());
    // ButtonRect gives an empty result when the button is not on screen, so it serves as the
    // visibility check here and below.
    EXPECT_TRUE(desktop::HostOverlay::Instance()->ButtonRect("SettingsTile"));

    world->Tap("SettingsTile");
    world->Frames(2);
    Strings lines = Lines(*host);
    EXPECT_TRUE(Has(lines, "NativeBridge.ToggleGuiEnabled(false)"));
    EXPECT_TRUE(Has(lines, "trackEvent(\"Settings - Clicks Home Screen Icon\")"));
    EXPECT_TRUE(ParentalLock::visible);
    // The host's own views are off while the lock is up.
    EXPECT_FALSE(desktop::HostOverlay::Instance()->ButtonRect("SettingsTile"));
    world->Key(engine::KeyCode::Back);
    // The lock is checked as gone after 0.6 s, not on the very next frame.
    world->Seconds(0.6f);
    EXPECT_FALSE(ParentalLock::visible);
    lines = Lines(*host);
    EXPECT_TRUE(Has(lines, "NativeBridge.ToggleGuiEnabled(true)"));
    // The calls were not cleared since the tap, so the list now holds the opening and the closing
    // of the lock. Leaving with Back is reported as "unlocks" = "no", with the tile's context.
    EXPECT_TRUE(Has(
        lines,
        R"(trackEventWithProperties("Lock Screen - Impression", "{\"unlocks\":\"no\",\"context\":\"settings\"}"))"));
    // Nothing was unlocked, so the settings behind the lock must not have opened.
    EXPECT_FALSE(HostViews::Get().settingsScreen);

    // Without this, lines left by the settings tile could satisfy the checks for the parents tile.
    host->ClearCalls();
    world->Frames(2);
    world->Tap("ParentsTile");
    world->Frames(2);
    lines = Lines(*host);
    EXPECT_TRUE(Has(lines, "trackEvent(\"For Parents - Clicks Home Screen Icon\")"));
    EXPECT_TRUE(ParentalLock::visible);
    world->Key(engine::KeyCode::Back);
    world->Seconds(0.6f);
    EXPECT_FALSE(HostViews::Get().webView);

    // The promo tile shows its picture once the cross-promotion data is there.
    Controller* c = Controller::ExistingInstance();
    // A local file URL, so the picture needs no network.
    std::string picture =
        "file://" + engine::Application::dataPath + "/Resources/Textures/Stamps/Stamp12.png";
    // Fills in the service's result by hand and then reports completion. Data and state are set
    // before OnServiceComplete, because the controller is handed the service and reads them from
    // there.
    c->service()->PromoData =
        ServicePromoData{picture, "https://example.org/games/paint", "c1", "Spring", "p7"};
    c->service()->State = ServiceState::Complete;
    // Stands for the moment the cross-promotion data has arrived; from here the picture starts to
    // load.
    c->OnServiceComplete(c->service());
    // The picture is read on the web worker; frames that draw nothing pass faster than it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (HostViews::Get().promoPicture == HostViews::PictureState::Loading &&
           std::chrono::steady_clock::now() < limit) {
        world->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    world->Frames(1);
    // The loop also ends when the limit passes or the load fails; this tells those apart from
    // success.
    ASSERT_EQ(HostViews::Get().promoPicture, HostViews::PictureState::Ready);
    EXPECT_TRUE(desktop::HostOverlay::Instance()->ButtonRect("PromoTile"));
    Shot("tiles-with-promo-phone");
    host->ClearCalls();
    world->Tap("PromoTile");
    world->Frames(2);
    lines = Lines(*host);
    EXPECT_TRUE(Has(lines, "trackEvent(\"X-Promo - Clicks Home Screen Icon\")"));
    // The search text stops after the callback's name, so later arguments are left unchecked.
    EXPECT_TRUE(
        Has(lines,
            "OpenWebView(\"https://example.org/games/paint\", \"InvokeOnPromoWebViewWillAppear\""));
    // This tile has no lock step: the web view is up two frames after the tap.
    ASSERT_TRUE(HostViews::Get().webView);
    EXPECT_TRUE(c->native()->isPromoWebViewVisible);
    EXPECT_TRUE(world->errors().empty()) << ::testing::PrintToString(world->errors());
}

TEST_F(HostScene, AWebViewPanelOpensAndClosesWithTheHostsMessages) {
    UseDesktopHost();
    OpenMenu();
    Controller* c = Controller::ExistingInstance();
    int appeared = 0, gone = 0;
    Facade::OnParentsWebViewWillAppear.Add([&] { ++appeared; });
    Facade::OnParentsWebViewDidDisappear.Add([&] { ++gone; });
    // Opened through the facade rather than a tile, so the test covers the panel and its messages
    // alone.
    Facade::OpenParentalLockedWebView("https://example.org/for-parents/tiko");
    world->Frames(2);
    // Exactly one message is expected; a repeated one would make the count 2.
    EXPECT_EQ(appeared, 1);
    EXPECT_TRUE(c->native()->isParentsWebViewVisible);
    EXPECT_TRUE(desktop::HostOverlay::Instance()->modal());
    world->Seconds(1.2f);
    // The game is silent while the panel is open. The volume is checked after 1.2 s, both here and
    // after closing, to give it time to settle.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
    Shot("webview-phone");

    // A tap beside the close button belongs to the panel, not to the game below.
    world->Tap(engine::Vector2(540, 900));
    EXPECT_TRUE(HostViews::Get().webView);
    world->Tap("WebViewCloseButton");
    world->Frames(2);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(c->native()->isParentsWebViewVisible);
    EXPECT_FALSE(HostViews::Get().webView);
    world->Seconds(1.2f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);

    // Escape closes one too; an address no web view can show closes with "error".
    Facade::OpenNativeWebView("javascript:alert(1)");
    world->Frames(2);
    // The view does open for such an address, but marked as not loadable, so the player still has
    // to close it.
    EXPECT_FALSE(HostViews::Get().webView->loadable);
    int closedWithError = 0;
    // Added after the panel opened and just before it closes, so it counts this one closing.
    Facade::OnWebViewDidDisappear.Add([&] { ++closedWithError; });
    world->Key(engine::KeyCode::Back);
    world->Frames(2);
    EXPECT_FALSE(HostViews::Get().webView);
    EXPECT_EQ(closedWithError, 1);
}

TEST_F(HostScene, TheSettingsScreenWritesASwitchThatTheGameThenReads) {
    auto host = UseDesktopHost();
    OpenMenu();
    EXPECT_TRUE(HostViews::Get().parentsTile);
    // Goes straight to the settings screen, past the tile and its lock.
    Facade::ShowSettings();
    world->Frames(2);
    ASSERT_TRUE(HostViews::Get().settingsScreen);
    EXPECT_EQ(HostViews::Get().settingsScreen->settings.size(), 3u);
    // The game stays paused for as long as the screen is open; closing it below must lift the
    // pause.
    EXPECT_TRUE(HostViews::Get().gamePaused);
    Shot("settings-phone");

    world->Tap("Setting_parents_enabled");
    world->Frames(2);
    // The fallback is 1, so a result of 0 proves the key was really written and not merely
    // missing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("parents_enabled", 1), 0);
    // A toggle that asks first changes nothing until the player says yes.
    world->Tap("Setting_cross_promotion_enabled");
    world->Frames(2);
    ASSERT_TRUE(HostViews::Get().settingsScreen->confirming);
    Shot("settings-confirm-phone");
    world->Tap("SettingsConfirmNo");
    world->Frames(2);
    // Saying no leaves the key absent altogether, rather than writing the old value back.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("cross_promotion_enabled"));
    world->Tap("Setting_cross_promotion_enabled");
    world->Frames(2);
    world->Tap("SettingsConfirmYes");
    world->Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("cross_promotion_enabled", 1), 0);
    // The facade gives the new value while the settings screen is still open.
    EXPECT_FALSE(Facade::IsCrossPromoEnabled());

    // Makes sure that the ToggleGrownups(false) expected below comes from closing the screen.
    host->ClearCalls();
    world->Tap("SettingsCloseButton");
    world->Frames(2);
    EXPECT_FALSE(HostViews::Get().settingsScreen);
    EXPECT_FALSE(HostViews::Get().gamePaused);
    // Back in the game, the controller reads the switch: the for-parents tile goes.
    EXPECT_TRUE(Has(Lines(*host), "NativeBridge.ToggleGrownups(false)"));
    EXPECT_FALSE(HostViews::Get().parentsTile);
    EXPECT_FALSE(desktop::HostOverlay::Instance()->ButtonRect("ParentsTile"));
}

// The usage events kept on this machine: the settings screen lists them, Back closes the list,
// and they are deleted only when the grown-up says so.
TEST_F(HostScene, TheSettingsScreenListsTheUsageEventsAndDeletesThemWhenAsked) {
    UseDesktopHost();
    OpenMenu();
    Facade::ShowSettings();
    world->Frames(2);
    ASSERT_TRUE(HostViews::Get().settingsScreen);
    // Counted now rather than assumed, as opening the menu and the settings may have logged more
    // than one event.
    const size_t kept = desktop::AnalyticsLog::Count();
    ASSERT_GT(kept, 0u);  // at least "App Started"

    world->Tap("AnalyticsShowButton");
    world->Frames(2);
    EXPECT_TRUE(HostViews::Get().settingsScreen->analyticsShown);
    EXPECT_TRUE(engine::GameObject::Find("AnalyticsEvent_0"));
    // Deleting is not offered while the list covers the screen, so the list has to be closed
    // first.
    EXPECT_FALSE(desktop::HostOverlay::Instance()->ButtonRect("AnalyticsDeleteButton"));
    Shot("usage-events-phone");
    world->Key(engine::KeyCode::Back);
    world->Frames(2);
    // Back closes one layer at a time: the list goes, the settings screen stays.
    ASSERT_TRUE(HostViews::Get().settingsScreen);
    EXPECT_FALSE(HostViews::Get().settingsScreen->analyticsShown);

    world->Tap("AnalyticsDeleteButton");
    world->Frames(2);
    world->Tap("AnalyticsDeleteNo");
    world->Frames(2);
    // Answering no keeps the events, and the taps so far have added none of their own.
    EXPECT_EQ(desktop::AnalyticsLog::Count(), kept);
    world->Tap("AnalyticsDeleteButton");
    world->Frames(2);
    world->Tap("AnalyticsDeleteYes");
    world->Frames(2);
    // Zero also means that the deletion is not logged as a new event.
    EXPECT_EQ(desktop::AnalyticsLog::Count(), 0u);
    EXPECT_TRUE(HostViews::Get().settingsScreen);
    EXPECT_TRUE(world->errors().empty()) << ::testing::PrintToString(world->errors());
}

TEST_F(HostScene, TheIntroTitleCardIsSkippedByATapOrAKey) {
    UseDesktopHost();
    ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
    world->Frames(1);
    Facade::PlayIntroMovie("IntroMovie.mp4");
    world->Frames(2);
    EXPECT_TRUE(Facade::isVideoVisible());
    ASSERT_TRUE(HostViews::Get().movie);
    Shot("intro-phone");
    // An arbitrary point: the card takes a tap anywhere, not on a particular button.
    world->Tap(engine::Vector2(300, 300));
    world->Frames(2);
    EXPECT_FALSE(HostViews::Get().movie);
    EXPECT_FALSE(Facade::isVideoVisible());

    // Played again in the same scene, which also shows that a skipped movie can be started anew.
    Facade::PlayIntroMovie("IntroMovie.mp4");
    world->Frames(2);
    world->Key(engine::KeyCode::Space);
    world->Frames(2);
    EXPECT_FALSE(Facade::isVideoVisible());

    // Left alone, it ends by itself.
    Facade::PlayIntroMovie("IntroMovie.mp4");
    world->Frames(2);
    // No input is sent here, so only the card's own running time can end it.
    world->Seconds(2.6f);
    EXPECT_FALSE(Facade::isVideoVisible());
}

}  // namespace
