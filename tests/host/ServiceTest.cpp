/*
 * Runs the cross-promotion load from end to end against a PromoServer on this machine. SetUp
 * starts the server, puts its address into the platform data and scripts the host; a Facade call
 * then starts a load, and Loaded() pumps frames until it has ended. The service asks for the app
 * list first and for the title tile only after that succeeded, then keeps the records, or an error
 * text, for the tests to read. Server answers have to be chosen before the load starts. Engine
 * time, the request timeout and the preferences are static state shared with the code under test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "src/host/Controller.h"
#include "src/host/Facade.h"
#include "src/host/Native.h"
#include "src/host/Promo.h"
#include "src/host/Service.h"
#include "tests/host/HostFixture.h"
#include "tools/promo-server/PromoServer.h"

using namespace vumo::orvix;
using promo::PromoServer;
using tiko::test::NB;

namespace {

using Strings = std::vector<std::string>;

// The host services against the local cross-promotion service.
class ServiceTest : public tiko::test::HostFixture {
  protected:
    // A failed ASSERT in here makes googletest skip the test body, but TearDown still runs.
    void SetUp() override {
        HostFixture::SetUp();
        PromoServer::Options options;
        options.picturePath =
            std::string(TIKO_BINARY_DIR) + "/assets/Resources/PromoSamples/PaintTile.png";
        // Longer than the request timeout of 1 second set below, so a Slow answer ends in a
        // timeout, and well within the 8 seconds that Loaded() waits.
        options.slowSeconds = 4;
        server = std::make_unique<PromoServer>(options);
        ASSERT_TRUE(server->Start());
        Service::requestTimeout = 1.0f;
        // The server must be running before its address goes into the platform data. The temporary
        // string lives until the end of this statement, so its c_str() holds for the call.
        UsePlatform(PlatformWithService(server->BaseUrl()).c_str());
        // The host finds one of the maker's apps installed.
        host->SetResponder(
            kDeviceInfo, "getInstalledAppsWithPackageNames", [](const engine::HostCall& c) {
                // Echoes the list it was asked about and overwrites each installed mark, so only
                // Paint comes back as installed whatever the request claimed.
                engine::JsonValue apps = engine::Json::Parse(std::get<std::string>(c.args[1]));
                for (auto& app : apps) app["installed"] = app["bundle_id"] == "com.vumokesh.paint";
                return engine::HostValue(engine::Json::Compact(apps));
            });
        host->SetAnswer(kDeviceInfo, "getLanguage", std::string("en"));
        host->SetAnswer(kDeviceInfo, "getCountry", std::string("GB"));
    }
    // The timeout is static and would stay at 1 second for later tests if it were not put back
    // here.
    void TearDown() override {
        server->Stop();
        Service::requestTimeout = 20.0f;
        HostFixture::TearDown();
    }
    // The address is spliced between two raw strings as it is, without JSON escaping, so it must
    // not contain quotes or backslashes. The quote just before the first piece ends opens the JSON
    // string, and the one that starts the second piece closes it.
    static std::string PlatformWithService(const std::string& base) {
        return R"({"Vendor": "GooglePlay", "SettingsEnabled": true, "ParentsEnabled": true,
            "PromoEnabled": true, "IsTrackingEnabled": true, "AnalyticsMode": "Debug",
            "CrossPromoApiMode": "Debug", "CrossPromoDebugURL": ")" +
               base + R"(", "Settings": [{"Key": "parents_enabled", "Type": "Toggle",
            "DefaultValue": "true"}]})";
    }
    // Frames until the load has ended (the requests run on the web worker in real time).
    Service* Loaded() {
        // The controller is used without a null check, so it must exist by now; the tests call a
        // Facade entry point before they come here.
        Service* s = Controller::ExistingInstance()->service();
        // Real time, not engine time, which the tests move by hand. When the deadline passes, the
        // service is returned in whatever state it has, and the caller's own check on the state
        // reports it.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // One frame runs before the first look at the state. On a repeated load the state may
        // still be Complete or Error from the load before, and the loop would then end at once.
        Frames(1);
        while ((s->State == ServiceState::Loading || s->State == ServiceState::Unknown) &&
               std::chrono::steady_clock::now() < until) {
            Frames(1);
            // Gives the worker thread time to run instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return s;
    }

    std::unique_ptr<PromoServer> server;
};

TEST_F(ServiceTest, TheAppListAndTheTitleTileBecomeTheirRecords) {
    Facade::OnApplicationStart();
    Service* s = Loaded();
    // Fatal, because the checks below read records that exist only after a complete load; the
    // service's error text goes into the message.
    ASSERT_EQ(s->State, ServiceState::Complete) << s->Error.value_or("");
    ASSERT_TRUE(s->ConfigData);
    ASSERT_EQ(s->ConfigData->Apps.size(), 3u);
    EXPECT_EQ(s->ConfigData->Apps[0].BundleId, "com.vumokesh.paint");
    // These marks come from the host's responder, not from the server: Paint is first in the list
    // and installed, the third app is not.
    EXPECT_TRUE(s->ConfigData->Apps[0].Installed);
    EXPECT_FALSE(s->ConfigData->Apps[2].Installed);
    EXPECT_EQ(s->ConfigData->Apps[2].UrlScheme, "vumomusic");
    ASSERT_TRUE(s->PromoData);
    EXPECT_EQ(s->PromoData->ImageUrl, server->BaseUrl() + "/tiles/paint.png");
    EXPECT_EQ(s->PromoData->PageUrl, server->BaseUrl() + "/games/paint");
    EXPECT_EQ(s->PromoData->CampaignId, "spring-2026");
    EXPECT_EQ(s->PromoData->PromoId, "paint-1");
    // A successful load stamps its time; a failed one leaves 0, as the BadAnswers tests check. The
    // stamp decides when data counts as stale.
    EXPECT_GT(s->Timestamp, 0.0f);
    EXPECT_TRUE(Has("LoadPromoDataAsync API call returned OK: {\"image_url\""));

    // Compares the list of all bodies received, so this also proves that the app list was asked
    // for just once.
    EXPECT_EQ(server->Bodies("appList"),
              (Strings{R"({"platform":"GooglePlay","vumoorvix_sdk_version":"2.3.1"})"}));
    ASSERT_EQ(server->RequestCount("titleTile"), 1);
    engine::JsonValue tile = engine::Json::Parse(server->Bodies("titleTile")[0]);
    Strings keys;
    // The keys are collected in the order they were sent, which is not alphabetical, so this pins
    // the order of the fields as well as their presence. A new field has to be added here at its
    // place.
    for (auto& [k, v] : tile.items()) keys.push_back(k);
    EXPECT_EQ(keys, (Strings{"total_memory",
                             "bundle_id",
                             "bundle_version",
                             "bundle_version_code",
                             "apps",
                             "internet_connection_type",
                             "language",
                             "locale",
                             "operating_system",
                             "operating_system_version",
                             "platform",
                             "platform_features",
                             "region",
                             "screen_density",
                             "screen_orientation",
                             "screen_height",
                             "screen_width",
                             "screen_adjusted_height",
                             "screen_adjusted_width",
                             "time_zone",
                             "url_scheme",
                             "vendor_id",
                             "company_name",
                             "vumoorvix_sdk_version",
                             "android_device_architecture"}));
    // JSON inside JSON, with the host's installed marks.
    ASSERT_TRUE(tile["apps"].is_string());
    EXPECT_EQ(engine::Json::Parse(tile["apps"].get<std::string>())[0]["installed"], true);
    // Joined from the host's answers "en" and "GB" in SetUp.
    EXPECT_EQ(tile["locale"], "en-GB");
    EXPECT_EQ(tile["company_name"], "Vumo Kesh");
    // The values are the strings "false", not JSON booleans, and the key spellings are compared
    // exactly, spaces included.
    EXPECT_EQ(engine::Json::Compact(tile["platform_features"]),
              R"({"accelerometer":"false","gyroscope":"false","location _service":"false",)"
              R"("vibration":"false","has _camera":"false"})");

    // Shown: the impression with the promo data, then the tile with its picture.
    ClearCalls();
    Facade::ShowGUI(true, false);
    // CallsOf picks out just these two kinds of call, so other host traffic does not matter, but
    // their order does. The event's properties are JSON inside a quoted argument, hence the
    // doubled escaping.
    EXPECT_EQ(CallsOf({"trackEventWithProperties", "TogglePromo"}),
              (Strings{"com.vumokesh.plugin.AnalyticsManager.trackEventWithProperties(\"X-Promo - "
                       "Impression Icon on Home Screen\", \"{\\\"image_url\\\":\\\"" +
                           server->BaseUrl() + "/tiles/paint.png\\\",\\\"page_url\\\":\\\"" +
                           server->BaseUrl() +
                           "/games/paint\\\",\\\"campaign_id\\\":\\\"spring-2026\\\",\\\"campaign_"
                           "name\\\":\\\"Spring paint\\\",\\\"promo_id\\\":\\\"paint-1\\\"}\")",
                       NB("TogglePromo(true, \"" + server->BaseUrl() + "/tiles/paint.png\")")}));
    EXPECT_TRUE(Controller::ExistingInstance()->native()->isPromoTileVisible);

    // The loaded list answers which apps are installed, without asking about others alone.
    ClearCalls();
    EXPECT_TRUE(Facade::IsAppInstalled("com.vumokesh.paint"));
    EXPECT_FALSE(Facade::IsAppInstalled("com.vumokesh.unknown"));
    // The third app's scheme in the request shows that the whole list was sent. The loop also
    // passes when no request was made at all.
    for (const std::string& call : CallsOf({"getInstalledAppsWithPackageNames"})) {
        EXPECT_NE(call.find("vumomusic"), std::string::npos) << call;
    }
}

TEST_F(ServiceTest, AStreamingAssetsPictureIsFoundAmongTheGamesFiles) {
    server->SetAnswer("titleTile", PromoServer::Answer::StreamingAssets);
    // Has to be set before the load, because the picture's address is built from it: the result is
    // this folder followed by "/Tiles/paint.png", not an address on the server.
    engine::Application::streamingAssetsPath = "/opt/tiko/StreamingAssets";
    Facade::OnApplicationStart();
    Service* s = Loaded();
    ASSERT_TRUE(s->PromoData);
    EXPECT_EQ(s->PromoData->ImageUrl, "/opt/tiko/StreamingAssets/Tiles/paint.png");
}

// An empty part is found in any text, so a BadAnswer that leaves holds at its default passes this
// check.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct BadAnswer {
    const char* name;
    const char* endpoint;
    PromoServer::Answer answer;
    const char* error;       // how the service's error text begins
    const char* holds = "";  // and what it says further on
    friend void PrintTo(const BadAnswer& b, std::ostream* os) { *os << b.name; }
};

// Takes the parameter through WithParamInterface, since ServiceTest already brings the googletest
// base class and TestWithParam would add a second one.
class BadAnswers : public ServiceTest, public ::testing::WithParamInterface<BadAnswer> {
  protected:
    bool Has(const std::string& part) const { return ServiceTest::Has(part); }
};

// Each case spoils one answer and expects the same end: the error state, no promo data, no time
// stamp, one log line and a hidden tile. Only the error text differs between the cases.
TEST_P(BadAnswers, EndInTheErrorStateWithOneLogLineAndTheTileHidden) {
    const BadAnswer& bad = GetParam();
    server->SetAnswer(bad.endpoint, bad.answer);
    Facade::ShowGUI(true, false);
    // Drops whatever was logged before the frames run, so the count of one below covers the load
    // alone.
    problems.clear();
    Service* s = Loaded();
    EXPECT_EQ(s->State, ServiceState::Error);
    ASSERT_TRUE(s->Error);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(s->Error->rfind(bad.error, 0), 0u) << *s->Error;
    EXPECT_TRUE(Contains(*s->Error, bad.holds)) << *s->Error;
    EXPECT_FALSE(s->PromoData);
    EXPECT_EQ(s->Timestamp, 0.0f);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_TRUE(Contains(problems[0], "Cross-promotion service: "));
    EXPECT_FALSE(Controller::ExistingInstance()->native()->isPromoTileVisible);
    // The number of toggles is left open, even none will do, but none of them may show the tile.
    for (const std::string& call : CallsOf({"TogglePromo"})) {
        EXPECT_EQ(call, NB("TogglePromo(false, \"\")"));
    }
    // The load stops at a bad app list, so the tile is never requested.
    if (std::string(bad.endpoint) == "appList") {
        EXPECT_EQ(server->RequestCount("titleTile"), 0);
    }
}

// A body that arrives but does not fit gives "Could not parse", while a transfer that fails gives
// "Could not download". A slow answer has no headers to show because nothing came within the
// timeout; an error status does list them. The missing page address applies to the tile only.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadAnswers,
    ::testing::Values(
        BadAnswer{"AppListTruncated", "appList", PromoServer::Answer::Truncated,
                  "Could not parse config data: "},
        BadAnswer{"AppListWrongTypes", "appList", PromoServer::Answer::WrongTypes,
                  "Could not parse config data: "},
        BadAnswer{"AppListOversized", "appList", PromoServer::Answer::Oversized,
                  "Could not download config data.\n->", "larger than the 262144 bytes allowed"},
        BadAnswer{"AppListSlow", "appList", PromoServer::Answer::Slow,
                  "Could not download config data.\n-> No response headers. \n->Actual Error: "},
        BadAnswer{"AppListErrorStatus", "appList", PromoServer::Answer::ErrorStatus,
                  "Could not download config data.\n-> Response Header: {\n"},
        BadAnswer{"TileTruncated", "titleTile", PromoServer::Answer::Truncated,
                  "Could not parse promo data: "},
        BadAnswer{"TileWrongTypes", "titleTile", PromoServer::Answer::WrongTypes,
                  "Could not parse promo data: "},
        BadAnswer{"TileWithoutPage", "titleTile", PromoServer::Answer::NoPageUrl,
                  "Could not parse promo data: "},
        BadAnswer{"TileOversized", "titleTile", PromoServer::Answer::Oversized,
                  "Could not download promo data.\n->", "larger than the 262144 bytes allowed"},
        BadAnswer{"TileSlow", "titleTile", PromoServer::Answer::Slow,
                  "Could not download promo data.\n-> No response headers. \n->Actual Error: "},
        BadAnswer{"TileErrorStatus", "titleTile", PromoServer::Answer::ErrorStatus,
                  "Could not download promo data.\n-> Response Header: {\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The error text lists the headers one to a line between braces, each as a tab, the name, " = "
// and the value, then a blank line and the status line.
TEST_F(ServiceTest, AnErrorStatusKeepsTheHeadersAndTheStatusLine) {
    server->SetAnswer("appList", PromoServer::Answer::ErrorStatus);
    Facade::OnApplicationStart();
    Service* s = Loaded();
    ASSERT_TRUE(s->Error);
    EXPECT_TRUE(Contains(*s->Error, "\tContent-Type = application/json\n")) << *s->Error;
    EXPECT_TRUE(Contains(*s->Error, "}\n\n->Actual Error: HTTP/1.1 500")) << *s->Error;
}

TEST_F(ServiceTest, StaleDataIsLoadedAgainAfterTwoMinutes) {
    Facade::ShowGUI(true, false);
    Service* s = Loaded();
    ASSERT_EQ(s->State, ServiceState::Complete);
    // Moves the engine's clock without waiting. After 100 seconds the data is still fresh, so the
    // next ShowGUI must not load again; the 21 seconds added later bring it to 121, past the limit
    // of 120.
    engine::Time::realtimeSinceStartup += 100;
    Facade::ShowGUI(true, false);
    // A few frames give an unwanted load the chance to start before the requests are counted.
    Frames(5);
    EXPECT_EQ(server->RequestCount("appList"), 1);
    engine::Time::realtimeSinceStartup += 21;
    Facade::ShowGUI(true, false);
    s = Loaded();
    EXPECT_EQ(s->State, ServiceState::Complete);
    EXPECT_EQ(server->RequestCount("appList"), 2);
    // A reload fetches both answers again, not just the app list.
    EXPECT_EQ(server->RequestCount("titleTile"), 2);
}

TEST_F(ServiceTest, AFailedLoadIsTriedAgainOnceItCountsAsStale) {
    server->SetAnswer("appList", PromoServer::Answer::ErrorStatus);
    Facade::ShowGUI(true, false);
    ASSERT_EQ(Loaded()->State, ServiceState::Error);
    server->SetAnswer("appList", PromoServer::Answer::Good);
    engine::Time::realtimeSinceStartup += 121;  // a failed load leaves the stamp at 0
    // Coming back from a pause is enough to start the new load; ShowGUI is not called a second
    // time, and the tile still appears.
    engine::Application::SendPause(true);
    engine::Application::SendPause(false);
    EXPECT_EQ(Loaded()->State, ServiceState::Complete);
    EXPECT_TRUE(Controller::ExistingInstance()->native()->isPromoTileVisible);
}

// Goes through the events that could start a load, which are showing the GUI, resuming from a
// pause and a video opening and closing, with the preference set to 0 before the first of them.
TEST_F(ServiceTest, NothingIsAskedWhileThePlayersSwitchSaysNo) {
    engine::PlayerPrefs::SetInt("cross_promotion_enabled", 0);
    Facade::ShowGUI(true, false);
    Frames(10);
    engine::Application::SendPause(true);
    engine::Application::SendPause(false);
    Message("InvokeOnVideoWillAppear");
    Message("InvokeOnVideoDidDisappear");
    Frames(10);
    // Requests run on another thread, so one sent by mistake needs real time to reach the server
    // before the count means anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Frames(2);
    EXPECT_EQ(server->RequestCount("appList"), 0);
    // Unknown rather than Error: the load was never begun, not begun and given up.
    EXPECT_EQ(Controller::ExistingInstance()->service()->State, ServiceState::Unknown);
    EXPECT_FALSE(Facade::IsCrossPromoEnabled());
}

// Load() does nothing while the state is Complete. Only Clear(), which returns it to Unknown, lets
// Load() run and report again.
TEST_F(ServiceTest, ThePromoReadinessStartsOnlyFromScratch) {
    Facade::OnApplicationStart();
    ASSERT_EQ(Loaded()->State, ServiceState::Complete);
    Promo* p = Controller::ExistingInstance()->promo();
    EXPECT_EQ(p->State, PromoState::Complete);
    int completed = 0;
    p->OnComplete.Add([&](Promo*, const std::string&) { ++completed; });
    p->Load();
    EXPECT_EQ(completed, 0);
    p->Clear();
    EXPECT_EQ(p->State, PromoState::Unknown);
    p->Load();
    // No frame runs between Load() and this check, so with the service's data already there the
    // handler is called before Load() returns.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(p->State, PromoState::Complete);
}

struct AddressCase {
    const char* name;
    const char* url;
    bool allowed;
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.url; }
};

class ServiceAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ServiceAddress, IsHttpsOrThisMachine) {
    EXPECT_EQ(Service::IsAllowedAddress(GetParam().url), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ServiceAddress,
    ::testing::Values(AddressCase{"Https", "https://promo.vumokesh.example", true},
                      AddressCase{"HttpsInCapitals", "HTTPS://promo.example/api", true},
                      AddressCase{"HttpToThisMachine", "http://127.0.0.1:8642", true},
                      AddressCase{"HttpToLocalhost", "http://localhost", true},
                      AddressCase{"HttpElsewhere", "http://promo.vumokesh.example", false},
                      AddressCase{"LoopbackLookalike", "http://127.0.0.1.evil.example", false},
                      AddressCase{"LocalhostLookalike", "http://localhost.evil.example:80", false},
                      AddressCase{"LocalhostAsUserPart", "http://localhost:80@evil.example/",
                                  false},
                      AddressCase{"File", "file:///etc/passwd", false},
                      AddressCase{"NoHost", "https://", false}, AddressCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// Without a service address the load ends in an error before any download.
TEST_F(ServiceTest, TheShippedConfigurationNamesNoService) {
    // TearDown stops the server once more, so Stop() runs twice in this test.
    server->Stop();
    // Clears the platform data that SetUp put in place, which would otherwise name the local
    // server.
    engine::ResetStatics();
    engine::Application::isPlaying = true;  // the platform data from the baked resource
    const auto& data = vumo::platform::PlatformAPI::Instance().GetRuntimePlatformData();
    EXPECT_EQ(data.CrossPromoApiMode(), vumo::platform::PlatformData::Mode::Unknown);
    EXPECT_FALSE(data.CrossPromoDebugURL());
    EXPECT_FALSE(data.CrossPromoReleaseURL());
    Facade::ShowGUI(true, false);
    Service* s = Loaded();
    EXPECT_EQ(s->State, ServiceState::Error);
    EXPECT_EQ(s->Error, "Could not retrieve a valid ConfigUrl");
    // Having no service configured is not logged as a problem, unlike a bad answer, which logs one
    // line.
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
