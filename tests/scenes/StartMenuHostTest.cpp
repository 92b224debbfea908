/*
 * Follows the intro and the start menu through the calls they make on the host. One test puts a
 * recording host behind the bridge and reads back which calls came, and when. The other installs
 * the desktop host and looks at the movie view it holds and at the crash log it writes. Host,
 * preferences, volume and date are global, so the fixture sets up what it needs before the game
 * world is made and puts them back after the world is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/DesktopNativeBridge.h"
#include "desktop/HostViews.h"
#include "desktop/InstallDesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/android/RecordingHost.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/platform/PlatformAPI.h"
#include "tests/scenes/StartMenuWorld.h"
#include "tests/support/HostCalls.h"

namespace scene_test {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kPlatform = tiko::test::kHostPlatformData;

Strings Calls(const engine::BasicHost& host) {
    return tiko::test::HostCallLines(host);
}
bool Has(const Strings& lines, const std::string& part) {
    return tiko::test::HasLine(lines, part);
}

// The intro and the start menu with the host services behind them, on a phone half the size of
// a 1080 x 1920 one (the intro picks the middle movie for it).
class StartMenuHost : public ::testing::Test {
  protected:
    // The date is fixed to a day in June, outside the Christmas days, so the menu behaves the same
    // whenever the tests run.
    void SetUp() override {
        engine::DateTime::SetOverride("2026-06-15");
        engine::PlayerPrefs::Close();
        tiko::test::Device device;
        device.width = 540;
        device.height = 1080;
        game = std::make_unique<GameWorld>(device);
        vumo::platform::PlatformAPI::Instance().UseRuntimePlatformData(
            vumo::platform::PlatformData::FromJson(kPlatform));
    }
    // The world goes first, while its host is still set. Left to the fixture's destructor, it
    // would outlive the host and the preferences closed here.
    void TearDown() override {
        game.reset();
        engine::AndroidBridge::SetHost(nullptr);
        engine::PlayerPrefs::Close();
        engine::Application::ClearQuitRequest();
        engine::AudioListener::volume = 1;
        engine::DateTime::ClearOverride();
    }
    std::unique_ptr<GameWorld> game;
};

TEST_F(StartMenuHost,
       TheIntroStartsTheHostServicesAndTheMenuShowsTheirTilesAfterFourSecondsUntilItGoes) {
    auto host = std::make_shared<engine::RecordingHost>();
    // Set before the scene opens, because the calls made as the intro starts are among those
    // checked.
    engine::AndroidBridge::SetHost(host);
    ASSERT_TRUE(game->Open("IntroScene"));
    ASSERT_TRUE(game->PlayUntilScene("MenuScene", 1.0f));
    Strings calls = Calls(*host);
    EXPECT_TRUE(Has(calls, "trackEvent(\"App Started\")")) << "the application has started";
    EXPECT_TRUE(Has(calls, "NativeBridge.PlayIntroMovie(\"IntroMovie_mid.mp4\")"));
    EXPECT_FALSE(Has(calls, "ToggleSettings"));

    // Forgets the intro's calls, so what is found from here on was made in the menu. The two waits
    // add up to 4.1 seconds and so enclose the four-second mark from both sides.
    host->ClearCalls();
    game->world.Seconds(3.8f);
    EXPECT_FALSE(Has(Calls(*host), "ToggleSettings(true)")) << "not before four seconds";
    game->world.Seconds(0.3f);
    calls = Calls(*host);
    EXPECT_TRUE(Has(calls, "NativeBridge.ToggleSettings(true)"));
    EXPECT_TRUE(Has(calls, "NativeBridge.ToggleGrownups(true)"));

    // Cleared again, so that the hiding calls found below can only have come after the tap on
    // play.
    host->ClearCalls();
    game->world.Tap("PlayButton");
    ASSERT_TRUE(game->PlayUntilScene("EmptySceneBeforeLoader", 3.0f));
    calls = Calls(*host);
    EXPECT_TRUE(Has(calls, "NativeBridge.ToggleSettings(false)")) << "the tiles go with the menu";
    EXPECT_TRUE(Has(calls, "NativeBridge.ToggleGrownups(false)"));
}

TEST_F(StartMenuHost, OnTheDesktopTheIntroIsATitleCardAndLoggedErrorsReachTheCrashLog) {
    engine::AndroidBridge::SetHost(nullptr);
    desktop::InstallDesktopHost();
    ASSERT_TRUE(game->Open("IntroScene"));
    game->world.Seconds(0.2f);
    ASSERT_TRUE(desktop::HostViews::Get().movie.has_value());
    EXPECT_EQ(desktop::HostViews::Get().movie->path, "IntroMovie_mid.mp4");
    EXPECT_TRUE(desktop::HostViews::Get().movie->intro) << "played as the logotype's title card";
    ASSERT_TRUE(game->PlayUntilScene("MenuScene", 1.0f));

    // Logged once the menu is open, since the crash log names the scene that was active at the
    // time of the error.
    engine::Log::Error("ERROR!! Couldn't find dish material");
    engine::Log::Warning("only a warning");
    std::ifstream in(game->world.documents() / desktop::DesktopNativeBridge::kCrashLog);
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    EXPECT_NE(text.find("ERROR!! Couldn't find dish material\n"), std::string::npos) << text;
    // The search text ends before the time itself, which differs from run to run. It also requires
    // the two lines to follow each other directly.
    EXPECT_NE(text.find("Current scene: MenuScene\nTime spent in app: "), std::string::npos)
        << text;
    EXPECT_EQ(text.find("only a warning"), std::string::npos) << "warnings stay in the log";
}

}  // namespace
}  // namespace scene_test
