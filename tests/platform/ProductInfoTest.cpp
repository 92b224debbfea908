/*
 * Tests the check of version texts, the vendor conversions, and the choice of a product info from
 * platform data. That choice takes two steps: the vendor selects a prefab, and the configuration
 * id selects one of its product infos. The multiplexer and the runtime platform data are shared
 * instances that the tests set by hand, so the lookup fixture resets the engine's statics before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Statics.h"
#include "src/platform/AndroidProductInfo.h"
#include "src/platform/PlatformAPI.h"
#include "src/platform/PlatformSettingsMultiplexer.h"
#include "src/platform/PlatformUtil.h"

using namespace vumo::platform;

namespace {

struct VersionCase {
    const char* text;
    bool accepted;
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class CheckVersion : public ::testing::TestWithParam<VersionCase> {};

// At least two numbers joined by a dot are needed, so "2" fails while "10.0" passes. A zero may
// stand alone, as in "0.9", but may not lead, as in "01.2". A suffix such as "-beta" is accepted;
// a prefix such as "v" is not.
TEST_P(CheckVersion, AcceptsDottedNumbersWithoutLeadingZeros) {
    EXPECT_EQ(ProductInfo::CheckVersion(GetParam().text), GetParam().accepted) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, CheckVersion,
                         ::testing::Values(VersionCase{"2.3.1", true}, VersionCase{"10.0", true},
                                           VersionCase{"1.0.0-beta", true},
                                           VersionCase{"0.9", true}, VersionCase{"2", false},
                                           VersionCase{"01.2", false}, VersionCase{"v2.3", false},
                                           VersionCase{"", false}, VersionCase{".2.3", false}),
                         [](const auto& info) {
                             // Appended: "t" + to_string(...) is a false -Wrestrict in GCC 12.
                             std::string name = "t";
                             // The index keeps names unique even where the replaced characters
                             // would make two texts alike: "2.3.1" becomes "t0_2_3_1" and the
                             // empty text "t7_".
                             name += std::to_string(info.index);
                             name += '_';
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. The cast is needed because isalnum is undefined for negative
                             // char values.
                             for (char c : std::string(info.param.text))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(PlatformUtil, VendorsByNumberAndName) {
    // An unknown number and an unknown name are treated differently: -1 gives Unknown, while
    // "Nokia" throws.
    EXPECT_EQ(PlatformUtil::IntToPlatform(15), Vendor::Panasonic);
    EXPECT_EQ(PlatformUtil::IntToPlatform(-1), Vendor::Unknown);
    EXPECT_EQ(PlatformUtil::PlatformToInt(Vendor::Windows), 26);
    EXPECT_EQ(PlatformUtil::PlatformFromString("panasonic"), Vendor::Panasonic);
    EXPECT_EQ(PlatformUtil::PlatformFromString("GOOGLEPLAY"), Vendor::GooglePlay);
    EXPECT_EQ(PlatformUtil::AllPlatforms().size(), 27u);
    try {
        PlatformUtil::PlatformFromString("Nokia");
        // FAIL returns from the test, so a lookup that does not throw cannot pass unnoticed. The
        // catch is there to compare the message.
        FAIL() << "no vendor is named Nokia";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid vendor: Nokia");
    }
}

class ProductLookup : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetStatics(); }
    void TearDown() override { engine::ResetStatics(); }
    // The tablet entry comes first, so a lookup that merely took the vendor's first entry would
    // fail the phone test.
    static constexpr const char* kResource = R"({"Prefabs": [
        {"m_Platform": "GooglePlay", "ProductInfos": [
            {"Kind": "GooglePlay", "ConfigurationId": "tablet", "RemoteConfig": []},
            {"Kind": "GooglePlay", "ConfigurationId": "phone", "CustomValues": [{"Key": "k", "Value": "v"}],
             "Scenes": ["MenuScene"],
             "RemoteConfig": [{"Key": "speed", "Type": "Number", "DefaultValue": "1"}]}]}]})";
};

TEST_F(ProductLookup, FindsTheConfigurationOfThePlatformData) {
    auto m = PlatformSettingsMultiplexer::FromJson(kResource);
    // Both shared instances have to be in place before ActiveProductInfo, which takes no arguments
    // and works from them.
    PlatformSettingsMultiplexer::UseInstance(m);
    PlatformAPI::Instance().UseRuntimePlatformData(
        PlatformData::FromJson(R"({"Vendor": "GooglePlay", "ConfigurationId": "phone"})"));
    auto info = PlatformUtil::ActiveProductInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Kind(), "GooglePlay");
    // The Kind text in the JSON decides which concrete class is built.
    EXPECT_TRUE(dynamic_cast<AndroidProductInfo*>(info.get()));
    EXPECT_TRUE(info->RemoteConfigEnabled());
    EXPECT_TRUE(info->HasScene("MenuScene"));
    EXPECT_FALSE(info->HasScene("LoadingScene"));
    EXPECT_EQ(info->GetCustomValue("k"), "v");
    EXPECT_FALSE(info->GetCustomValue("other"));
    EXPECT_TRUE(info->TrackingEnabled);  // absent: the construction default

    // The platform data is passed in here, so the shared "phone" data plays no part. The tablet's
    // empty RemoteConfig list is what makes the flag false.
    auto tablet = m->GetProductInfoFromPlatformData(
        PlatformData::FromJson(R"({"Vendor": "GooglePlay", "ConfigurationId": "tablet"})"));
    EXPECT_FALSE(tablet->RemoteConfigEnabled());
}

// The number in the message counts the product infos searched under the vendor: GooglePlay has 2,
// and Kindle, without a prefab, has 0. Configuration ids are compared with case, so "Phone" does
// not find "phone", although vendor names match in any case.
TEST_F(ProductLookup, NoMatchingConfigurationIsAnErrorNamingTheCount) {
    auto m = PlatformSettingsMultiplexer::FromJson(kResource);
    struct Case {
        const char* data;
        const char* message;
    } cases[] = {
        {R"({"Vendor": "GooglePlay", "ConfigurationId": "Phone"})",
         "Could not find product info with with config id Phone. Prefabs search: 2"},
        {R"({"Vendor": "Kindle", "ConfigurationId": "phone"})",
         "Could not find product info with with config id phone. Prefabs search: 0"},
    };
    for (const Case& c : cases) {
        try {
            // The runtime_error expected here comes from the lookup, since both texts are valid
            // platform data.
            m->GetProductInfoFromPlatformData(PlatformData::FromJson(c.data));
            ADD_FAILURE() << c.data;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_FALSE(m->GetPrefab(Vendor::Unknown));
}

// After quitting, Instance gives null even though an instance was set, so callers running during
// shutdown have to check it.
TEST_F(ProductLookup, NoInstanceOnceTheApplicationQuits) {
    PlatformSettingsMultiplexer::UseInstance(PlatformSettingsMultiplexer::FromJson(kResource));
    EXPECT_TRUE(PlatformSettingsMultiplexer::Instance());
    PlatformSettingsMultiplexer::OnApplicationQuit();
    EXPECT_FALSE(PlatformSettingsMultiplexer::Instance());
}

}  // namespace
