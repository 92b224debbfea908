/*
 * Runs the start menu against a cross-promotion server started by the test itself, and checks the
 * promo tile, the page it opens and the analytics written on the way. PromoScene starts the
 * server, puts its address into the platform data and installs the desktop host; a test then sets
 * the server's answer if needed, loads the scene and runs frames until the picture is ready or has
 * failed. Results are read from HostViews, the overlay's button rectangles, the server's request
 * counts and the analytics file. FakePage stands in for a browser page where tabs matter. Answers,
 * paths and platform must be set before the scene loads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/AnalyticsLog.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostOverlay.h"
#include "desktop/HostPage.h"
#include "desktop/HostViews.h"
#include "desktop/InstallDesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/json/Json.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/host/Controller.h"
#include "src/host/Facade.h"
#include "src/host/Native.h"
#include "src/host/ParentalLock.h"
#include "src/host/Service.h"
#include "src/platform/PlatformAPI.h"
#include "src/scenes/StartMenuScene.h"
#include "tests/support/TestWorld.h"
#include "tools/promo-server/PromoServer.h"

using namespace vumo::orvix;
using desktop::HostViews;
using tiko::test::TestWorld;

namespace {

using Strings = std::vector<std::string>;

// Sums the differences of red, green and blue and leaves alpha out. For example, (200, 180, 120)
// against (190, 200, 120) gives 10 + 20 + 0 = 30.
int Difference(engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The start menu with the desktop host and a local cross-promotion service behind it.
class PromoScene : public ::testing::Test {
  protected:
    // Leaves loading the scene to the test, which may first change the server's answer, the
    // streaming assets path or the platform.
    void SetUp() override {
        engine::PlayerPrefs::Close();
        world = std::make_unique<TestWorld>();
        tiko::RegisterStartMenuScene();
        promo::PromoServer::Options options;
        options.picturePath =
            std::string(TIKO_BINARY_DIR) + "/assets/Resources/PromoSamples/PaintTile.png";
        server = std::make_unique<promo::PromoServer>(options);
        // The server has to be running before the platform data is put together, because its
        // address is written into that JSON as the debug service URL.
        ASSERT_TRUE(server->Start());
        vumo::platform::PlatformAPI::Instance().UseRuntimePlatformData(
            vumo::platform::PlatformData::FromJson(
                R"({"Vendor": "GooglePlay", "SettingsEnabled": true, "ParentsEnabled": true,
                    "PromoEnabled": true, "IsTrackingEnabled": true, "AnalyticsMode": "Debug",
                    "CrossPromoApiMode": "Debug", "CrossPromoDebugURL": ")" +
                server->BaseUrl() +
                R"(", "ParentsURL": "https://example.org/for-parents/tiko",
                    "Settings": [{"Key": "parents_enabled", "Type": "Toggle", "DefaultValue": "true"}]})"));
        engine::AndroidBridge::SetHost(nullptr);
        desktop::InstallDesktopHost();
    }
    void TearDown() override {
        // Puts back the two static values that some tests change. Then the page is dropped, and
        // the world goes before the server stops, so that no scene is left running against a
        // stopped service.
        engine::Application::streamingAssetsPath = streamingAssets;
        engine::Application::platform = platform;
        HostViews::SetPage(nullptr);
        world.reset();
        server->Stop();
        engine::AndroidBridge::SetHost(nullptr);
        engine::PlayerPrefs::Close();
        engine::AudioListener::volume = 1;
    }
    // Frames, with time for the web worker, until the condition holds.
    bool FramesUntil(const std::function<bool()>& done, float seconds = 8) {
        // The limit is in real time and not in game time, because the answer comes from a worker
        // that does not wait for frames. The short sleep gives that worker a chance to run between
        // frames.
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done() && std::chrono::steady_clock::now() < until) {
            world->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more after the loop, so a condition met in the very last frame still counts as
        // met.
        return done();
    }
    std::vector<engine::JsonValue> AnalyticsLines() const {
        std::string text;
        std::vector<engine::JsonValue> records;
        // A file that cannot be read gives an empty list, so a test that expects records fails on
        // its count.
        if (!engine::File::ReadAllText(desktop::AnalyticsLog::FilePath(), text)) return records;
        std::stringstream in(text);
        // The file holds one JSON record to a line, in the order they were written; the session
        // test relies on that order.
        for (std::string line; std::getline(in, line);)
            records.push_back(engine::Json::Parse(line));
        return records;
    }

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<promo::PromoServer> server;
    // Both are initialised when the fixture is constructed, before SetUp and the test body run, so
    // they hold the values from before any change. TearDown writes them back.
    const std::string streamingAssets = engine::Application::streamingAssetsPath;
    const std::string platform = engine::Application::platform;
};

// A browser page as the host sees it: the tabs it was asked to open, and whether the game's
// page is out of sight.
class FakePage : public desktop::HostPage {
  public:
    // Notes the address and reports success, so the host takes the tab as opened. No browser is
    // involved.
    bool OpenTab(const std::string& url) override {
        tabs.push_back(url);
        return true;
    }
    int TimesHidden() override { return timesHidden; }
    bool IsHidden() override { return hidden; }
    bool PlayMovie(const HostViews::Movie&) override { return false; }
    MovieState MovieProgress() override { return MovieState::Finished; }
    void StopMovie() override {}
    bool MayFetch(const std::string&) override { return true; }

    Strings tabs;
    // The test sets this and hidden by hand to act out the player leaving for the tab and coming
    // back.
    int timesHidden = 0;
    bool hidden = false;
};

TEST_F(PromoScene, TheFilledTileShowsTheServicesPictureAndOpensItsPage) {
    ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
    // Stops short of the moment the tiles appear, so the picture taken next shows the bare menu to
    // compare with. The 0.3 s after it bring the total to the 4.2 s that the other tests wait.
    world->Seconds(3.9f);
    int w = 0, h = 0;
    const std::vector<engine::Color32> menu = world->ReadScreen(w, h);  // before any tile
    world->Seconds(0.3f);
    ASSERT_TRUE(FramesUntil(
        [] { return HostViews::Get().promoPicture == HostViews::PictureState::Ready; }));
    world->Frames(1);
    EXPECT_EQ(server->RequestCount("tile"), 1);
    auto rect = desktop::HostOverlay::Instance()->ButtonRect("PromoTile");
    ASSERT_TRUE(rect);
    // The tile must keep the shape of 320 by 240, that is 4 to 3, whatever its size on the screen.
    EXPECT_NEAR(rect->width / rect->height, 320.0f / 240.0f, 0.01f);
    EXPECT_TRUE(world->Screenshot(TestWorld::ScreenshotDir() / "host-promo-tile-phone.png"));
    std::vector<engine::Color32> pixels = world->ReadScreen(w, h);
    // The picture's green hill fills the tile's lower right (its sky is much the colour of the
    // menu's wall); the menu is all round the tile as before it came.
    const int in = static_cast<int>(rect->yMin() + 8) * w + static_cast<int>(rect->xMax() - 8);
    // Lies 40 pixels beyond the tile's upper right corner; rows count from the bottom, so adding
    // to yMax goes up. This pixel may differ from the earlier picture by less than 8 in all, while
    // the one inside must differ by more than 60.
    const int out = static_cast<int>(rect->yMax() + 40) * w + static_cast<int>(rect->xMax() + 40);
    EXPECT_GT(pixels[in].g, pixels[in].r + 40);
    EXPECT_GT(Difference(pixels[in], menu[in]), 60);
    EXPECT_LT(Difference(pixels[out], menu[out]), 8);

    world->Tap("PromoTile");
    world->Frames(2);
    ASSERT_TRUE(HostViews::Get().webView);
    EXPECT_EQ(HostViews::Get().webView->url, server->BaseUrl() + "/games/paint");
    EXPECT_TRUE(Controller::ExistingInstance()->native()->isPromoWebViewVisible);
    EXPECT_TRUE(world->errors().empty()) << ::testing::PrintToString(world->errors());
}

TEST_F(PromoScene, APictureThatIsNoPictureLeavesTheTileHidden) {
    // Set before the scene loads, as the menu asks for the picture soon after it starts.
    server->SetAnswer("tile", promo::PromoServer::Answer::Truncated);
    ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
    world->Seconds(4.2f);
    // Waits for either outcome, so that a wrongly accepted picture shows up in the check below at
    // once and not as a wait that runs out.
    ASSERT_TRUE(FramesUntil([] {
        auto state = HostViews::Get().promoPicture;
        return state == HostViews::PictureState::Ready || state == HostViews::PictureState::Failed;
    }));
    world->Frames(1);
    EXPECT_EQ(HostViews::Get().promoPicture, HostViews::PictureState::Failed);
    EXPECT_FALSE(desktop::HostOverlay::Instance()->ButtonRect("PromoTile"));
}

// The service names a picture among the game's own files: the address it gives is the bare
// path, "%streamingAssetsPath%" filled in. The desktop host shows it, and so the impression it
// reports is one the player saw.
TEST_F(PromoScene, AStreamingAssetsPictureIsShownAsTheServiceAsked) {
    // The picture is copied into a folder under the test's own data path, which is then named as
    // the streaming assets folder. The host must find it there by its path alone.
    const std::string folder = engine::Application::persistentDataPath + "/StreamingAssets";
    std::filesystem::create_directories(folder + "/Tiles");
    std::filesystem::copy_file(
        std::string(TIKO_BINARY_DIR) + "/assets/Resources/PromoSamples/PaintTile.png",
        folder + "/Tiles/paint.png");
    engine::Application::streamingAssetsPath = folder;
    server->SetAnswer("titleTile", promo::PromoServer::Answer::StreamingAssets);
    ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
    world->Seconds(4.2f);
    ASSERT_TRUE(FramesUntil([] {
        auto state = HostViews::Get().promoPicture;
        return state == HostViews::PictureState::Ready || state == HostViews::PictureState::Failed;
    }));
    world->Frames(1);
    EXPECT_EQ(HostViews::Get().promoImageUrl, folder + "/Tiles/paint.png");
    EXPECT_EQ(HostViews::Get().promoPicture, HostViews::PictureState::Ready);
    EXPECT_TRUE(desktop::HostOverlay::Instance()->ButtonRect("PromoTile"));
    // The count of 0 shows that the picture came from the folder; without it, a picture fetched
    // from the server would look just the same.
    EXPECT_EQ(server->RequestCount("tile"), 0);  // not asked of the service
    int impressions = 0;
    for (const engine::JsonValue& line : AnalyticsLines())
        impressions += line.value("event", "") == "X-Promo - Impression Icon on Home Screen";
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(world->errors().empty()) << ::testing::PrintToString(world->errors());
}

// A bare path elsewhere is not read, and no tile is drawn.
TEST_F(PromoScene, ABarePathOutsideTheGamesFilesIsRefused) {
    // The picture asked for below is the same sample file the server uses, but it lies outside
    // this folder, so its place is what decides the refusal.
    engine::Application::streamingAssetsPath =
        engine::Application::persistentDataPath + "/StreamingAssets";
    HostViews::SetPromoTile(
        true, std::string(TIKO_BINARY_DIR) + "/assets/Resources/PromoSamples/PaintTile.png");
    // Checked without running a frame: the refusal is decided within the call itself.
    EXPECT_EQ(HostViews::Get().promoPicture, HostViews::PictureState::Failed);
}

TEST_F(PromoScene, OnePlaySessionsAnalyticsLinesInOrder) {
    ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
    world->Seconds(4.2f);
    ASSERT_TRUE(FramesUntil(
        [] { return HostViews::Get().promoPicture == HostViews::PictureState::Ready; }));
    world->Frames(1);
    world->Tap("SettingsTile");
    world->Frames(2);
    engine::GameObject* go = engine::GameObject::Find(ParentalLock::kPrefab);
    ASSERT_TRUE(go);
    // The right swipe opens the settings here. Later the parents' lock is closed with Back, so one
    // session holds both a "yes" and a "no" from the lock.
    world->Swipe2({540, 960}, go->GetComponent<ParentalLock>()->direction);
    world->Seconds(0.6f);
    ASSERT_TRUE(HostViews::Get().settingsScreen);
    world->Tap("SettingsCloseButton");
    world->Frames(2);
    world->Tap("ParentsTile");
    world->Frames(2);
    world->Key(engine::KeyCode::Back);
    world->Seconds(0.6f);
    world->Tap("PromoTile");
    world->Frames(2);
    // Goes to the log under the key "attribution" and not "event", which is why the loop below has
    // to look at which key a record has.
    Facade::TrackAdjustEvent("tiko-first-photo");
    Facade::TrackEvent("Photo Taken", true);

    Strings events;
    for (const engine::JsonValue& line : AnalyticsLines())
        events.push_back(line.contains("event")
                             ? line["event"].get<std::string>()
                             : "attribution " + line["attribution"].get<std::string>());
    // The tile's impression comes twice: once at the start, and again after the settings screen
    // has been closed. The lock closed with Back brings no third one, so the promo click directly
    // follows the second lock's record.
    EXPECT_EQ(events, (Strings{"App Started", "X-Promo - Impression Icon on Home Screen",
                               "Settings - Clicks Home Screen Icon", "Lock Screen - Impression",
                               "X-Promo - Impression Icon on Home Screen",
                               "For Parents - Clicks Home Screen Icon", "Lock Screen - Impression",
                               "X-Promo - Clicks Home Screen Icon", "attribution tiko-first-photo",
                               "[In App]-Photo Taken"}));
    std::vector<engine::JsonValue> lines = AnalyticsLines();
    // Has to stop the test if the numbers differ, because the records are then read by fixed
    // index: 1 is the first tile impression, 3 the settings lock and 6 the parents' lock.
    ASSERT_EQ(lines.size(), events.size());
    EXPECT_EQ(lines[1]["properties"]["promo_id"], "paint-1");
    EXPECT_EQ(engine::Json::Compact(lines[3]["properties"]),
              R"({"unlocks":"yes","context":"settings"})");
    EXPECT_EQ(engine::Json::Compact(lines[6]["properties"]),
              R"({"unlocks":"no","context":"for parents"})");
}

}  // namespace

// In a browser a page opens in a tab of its own, which takes the player out of the game: the
// cross-promotion page too waits for the grown-ups' lock there, and the game comes back when
// its page is in sight again.
TEST_F(PromoScene, InABrowserThePromoPageOpensInOneTabOnlyAfterTheLock) {
    // The platform decides whether the promo page needs the lock: in the first test, on the
    // default platform, the tile opens its page two frames after the tap. TearDown puts the
    // platform back.
    engine::Application::platform = Controller::kBrowserPlatform;
    // The host shares the page with the test, which keeps its own pointer to read the tabs and to
    // change what the page reports.
    auto page = std::make_shared<FakePage>();
    HostViews::SetPage(page);
    ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
    world->Seconds(4.2f);
    ASSERT_TRUE(FramesUntil(
        [] { return HostViews::Get().promoPicture == HostViews::PictureState::Ready; }));
    world->Frames(1);
    const engine::Vector2 middle{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    // Looks the lock up anew at each call, because the first lock is destroyed after the wrong
    // swipe and the second is another object.
    auto lock = [] {
        engine::GameObject* go = engine::GameObject::Find(ParentalLock::kPrefab);
        return go ? go->GetComponent<ParentalLock>() : nullptr;
    };
    const std::string address = server->BaseUrl() + "/games/paint";

    world->Tap("PromoTile");
    world->Frames(2);
    ASSERT_TRUE(lock());
    // Up unless the lock asks for up, then down, so the swipe is never the one asked for.
    const engine::SwipeDirection wrong = lock()->direction == engine::SwipeDirection::Up
                                             ? engine::SwipeDirection::Down
                                             : engine::SwipeDirection::Up;
    world->Swipe2(middle, wrong);
    world->Seconds(0.6f);
    EXPECT_FALSE(ParentalLock::visible);
    EXPECT_FALSE(HostViews::Get().webView);
    EXPECT_TRUE(page->tabs.empty());

    world->Tap("PromoTile");
    world->Frames(2);
    ASSERT_TRUE(lock());
    world->Swipe2(middle, lock()->direction);
    world->Seconds(0.6f);
    ASSERT_TRUE(HostViews::Get().webView);
    EXPECT_TRUE(HostViews::Get().webView->inTab);
    // Compares the whole list, so it proves both the address and that the failed attempt before
    // opened no tab.
    EXPECT_EQ(page->tabs, Strings{address});
    world->Frames(2);
    EXPECT_TRUE(Controller::ExistingInstance()->native()->isPromoWebViewVisible);

    // The tab in front: the game waits. Back in the game's page: the web view is over.
    page->timesHidden = 1;
    // While the page is out of sight the web view must stay, even though frames go on running.
    page->hidden = true;
    world->Frames(3);
    EXPECT_TRUE(HostViews::Get().webView);
    // Only hidden goes back; timesHidden stays at 1. Having been hidden once and being in sight
    // again is what ends the web view.
    page->hidden = false;
    world->Frames(3);
    EXPECT_FALSE(HostViews::Get().webView);
    EXPECT_FALSE(Controller::ExistingInstance()->native()->isPromoWebViewVisible);
    // Coming back must not open the page a second time.
    EXPECT_EQ(page->tabs.size(), 1u);
    EXPECT_TRUE(world->errors().empty()) << ::testing::PrintToString(world->errors());
}
