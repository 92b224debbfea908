/*
 * Tests what Native computes itself and what it asks of the host, then the settings registry. The
 * table-driven cases call static functions on literal input and need no fixture. The NativeTest
 * cases first script the fake host, then call through the Controller or the Facade, so an answer
 * has to be in place before the query that reads it. The registry test has no fixture either and
 * resets the shared static state itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/host/AndroidSettings.h"
#include "src/host/Controller.h"
#include "src/host/Facade.h"
#include "src/host/Native.h"
#include "src/host/StringSetting.h"
#include "src/host/ToggleSetting.h"
#include "tests/host/HostFixture.h"

using namespace vumo::orvix;

namespace {

struct PathCase {
    const char* name;
    const char* url;
    const char* path;
    // googletest finds this by argument-dependent lookup and uses it in failure messages; the
    // quotes make the empty address visible as "".
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }
};

class ParentsPath : public ::testing::TestWithParam<PathCase> {};

// The search runs from the front and wants the slash before the folder name: with two such folders
// the rest "a/for-parents/b" comes back whole, while "for-parents/tiko" gives an empty path, as
// does an address without the folder.
TEST_P(ParentsPath, IsWhatFollowsTheFirstForParentsFolder) {
    EXPECT_EQ(Native::ParentsPath(GetParam().url), GetParam().path) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ParentsPath,
    ::testing::Values(PathCase{"OneFolder", "https://example.org/for-parents/tiko", "tiko"},
                      PathCase{"TheFirstOfTwo", "https://example.org/for-parents/a/for-parents/b",
                               "a/for-parents/b"},
                      PathCase{"NothingAfterIt", "https://example.org/for-parents/", ""},
                      PathCase{"NoLeadingSlash", "for-parents/tiko", ""},
                      PathCase{"OtherFolder", "https://example.org/parents/", ""},
                      PathCase{"EmptyAddress", "", ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

struct AspectCase {
    int width, height;
    engine::ScreenOrientation orientation;
    DeviceAspectRatioType type;
    friend void PrintTo(const AspectCase& c, std::ostream* os) {
        *os << c.width << "x" << c.height;
    }
};

class AspectRatio : public ::testing::TestWithParam<AspectCase> {};

// The long side over the short side decides: 2400/1080 is about 2.22 and counts as extra tall or
// extra wide, depending on the orientation, while 2160/1080 is exactly 2 and still Normal.
TEST_P(AspectRatio, NamesExtraTallAndExtraWideScreens) {
    const AspectCase& c = GetParam();
    EXPECT_EQ(Native::AspectRatioOf(c.width, c.height, c.orientation), c.type)
        << c.width << "x" << c.height;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AspectRatio,
    ::testing::Values(AspectCase{1080, 2400, engine::ScreenOrientation::Portrait,
                                 DeviceAspectRatioType::ExtraTall},
                      AspectCase{1080, 1920, engine::ScreenOrientation::Portrait,
                                 DeviceAspectRatioType::Normal},
                      AspectCase{1080, 2160, engine::ScreenOrientation::PortraitUpsideDown,
                                 DeviceAspectRatioType::Normal},
                      AspectCase{2400, 1080, engine::ScreenOrientation::LandscapeLeft,
                                 DeviceAspectRatioType::ExtraWide},
                      AspectCase{2048, 1536, engine::ScreenOrientation::LandscapeRight,
                                 DeviceAspectRatioType::Normal}),
    [](const ::testing::TestParamInfo<AspectCase>& info) {
        // googletest needs unique test names, and this one uses the size alone, so two cases with
        // the same size but different orientations would clash.
        return "Screen" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

// An installer without a store name of its own passes through unchanged. No installer gives no
// value, which is different from an empty string.
TEST(StoreName, InstallersBecomeStoreNames) {
    EXPECT_EQ(Native::StoreNameOf(std::string("com.android.vending")), "GooglePlay");
    EXPECT_EQ(Native::StoreNameOf(std::string("com.amazon.venezia")), "Amazon");
    EXPECT_EQ(Native::StoreNameOf(std::string("org.fdroid.fdroid")), "org.fdroid.fdroid");
    EXPECT_FALSE(Native::StoreNameOf(std::nullopt));
}

class NativeTest : public tiko::test::HostFixture {};

TEST_F(NativeTest, DeviceFactsComeFromTheHostAndTheEngine) {
    host->SetAnswer(kDeviceInfo, "getAppStoreName", std::string("com.android.vending"));
    host->SetAnswer(kDeviceInfo, "isLowMemory", true);
    Native* n = Controller::Instance()->native();
    EXPECT_EQ(n->AppStoreName(), "GooglePlay");
    // The host answers with a bool, but Native hands it on as text.
    EXPECT_EQ(n->LowMemory(), "true");
    EXPECT_EQ(n->AnalyticsName(), "");  // no name in the platform data: the host's display name
    UsePlatform(R"({"AnalyticsName": "  Tiko Kids "})");
    // A name with visible characters keeps its outer spaces; nothing is trimmed.
    EXPECT_EQ(n->AnalyticsName(), "  Tiko Kids ");
    // A name made only of spaces counts as missing, so the host's display name takes its place.
    UsePlatform(R"({"AnalyticsName": "   "})");
    host->SetAnswer(kDeviceInfo, "getAppDisplayName", std::string("Vumo Tiko"));
    EXPECT_EQ(n->AnalyticsName(), "Vumo Tiko");
    EXPECT_TRUE(n->PromoWebViewSupported());
    EXPECT_EQ(n->SafeAreaRect().width, 1080);
}

TEST_F(NativeTest, TheInstalledCheckSendsAndReadsSnakeCaseApps) {
    std::string sent;
    // The reply is fixed and ignores what was asked, while the request text is kept in sent for
    // the exact comparison below. The list of apps travels as the second argument.
    host->SetResponder(kDeviceInfo, "getInstalledAppsWithPackageNames", [&](const engine::HostCall& c) {
        sent = std::get<std::string>(c.args[1]);
        return engine::HostValue(std::string(
            R"([{"bundle_id":"com.vumokesh.paint","name":"Paint","installed":true,"url_scheme":"paint","company_name":"Vumo Kesh"}])"));
    });
    App app;
    app.BundleId = "com.vumokesh.paint";
    app.Name = "Paint";
    app.UrlScheme = "paint";
    std::vector<App> back = Controller::Instance()->native()->CheckAppsAvailability({app});
    // Installed and CompanyName were left unset above, so they go out as false and an empty
    // string; the keys are not dropped.
    EXPECT_EQ(
        sent,
        R"([{"bundle_id":"com.vumokesh.paint","name":"Paint","installed":false,"url_scheme":"paint","company_name":""}])");
    ASSERT_EQ(back.size(), 1u);
    // Both values can only come from the reply, since the app passed in had neither.
    EXPECT_TRUE(back[0].Installed);
    EXPECT_EQ(back[0].CompanyName, "Vumo Kesh");
    // The responder still replies with Paint alone, and an id that the reply lacks counts as not
    // installed.
    EXPECT_TRUE(Facade::IsAppInstalled("com.vumokesh.paint"));
    EXPECT_FALSE(Facade::IsAppInstalled("com.vumokesh.other"));
    // From here the host call fails. The result has to turn false and no exception may escape, so
    // an earlier positive answer must not be remembered.
    host->SetFailure(kDeviceInfo, "getInstalledAppsWithPackageNames",
                     "java.lang.SecurityException");
    EXPECT_FALSE(Facade::IsAppInstalled("com.vumokesh.paint"));
}

TEST_F(NativeTest, HostDebugLoggingSwitches) {
    host->SetAnswer("com.vumokesh.Logging", "isDebuggingEnabled", true);
    Native* n = Controller::Instance()->native();
    n->EnableDebugMode();
    EXPECT_TRUE(n->IsDebuggingEnabled());
    n->DisableDebugMode();
    // The whole call log is compared, so an additional host call or another order fails the test
    // too.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"com.vumokesh.Logging.enableDebugging()",
                                                 "com.vumokesh.Logging.isDebuggingEnabled()",
                                                 "com.vumokesh.Logging.disableDebugging()"}));
}

// The third registration reuses the name of the first: it replaces the default false with true and
// keeps the first position, so the list still has two entries.
TEST(AndroidSettingsRegistry, KeepsOneEntryPerNameInItsPlace) {
    engine::ResetStatics();
    EXPECT_TRUE(AndroidSettings::IsEmpty());
    AndroidSettings::RegisterSetting(std::make_shared<ToggleSetting>("parents_enabled", false));
    AndroidSettings::RegisterSetting(std::make_shared<StringSetting>("name", "Tiko"));
    AndroidSettings::RegisterSetting(std::make_shared<ToggleSetting>("parents_enabled", true));
    EXPECT_EQ(AndroidSettings::GetSettingsString(),
              R"([{"Name":"parents_enabled","Type":1,"DefaultValue":true},)"
              R"({"Name":"name","Type":2,"DefaultValue":"Tiko"}])");
    // The registry is static, so this also keeps the entries from leaking into later tests.
    engine::ResetStatics();
    EXPECT_EQ(AndroidSettings::GetSettingsString(), "[]");
}

}  // namespace
