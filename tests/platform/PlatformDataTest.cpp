/*
 * Checks how platform data in JSON becomes a PlatformData object, by two routes. The first route
 * hands text straight to FromJson, which throws a JsonError on input it can't accept. The second
 * goes through the shared PlatformAPI instance, which reads a file from a temporary resources
 * folder, keeps the result for later calls and turns a failed read into defaults plus one logged
 * line. The fixture points the engine at that folder and gathers the logged problems, so each test
 * can compare both the data and the messages. Statics have to be reset before a new file is seen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/json/JsonError.h"
#include "src/platform/PlatformAPI.h"
#include "src/platform/PlatformData.h"

using namespace vumo::platform;
namespace fs = std::filesystem;

namespace {

// A resources folder of its own, so the reader can be given any file.
class PlatformDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // PlatformAPI keeps what it read once, so without this reset a test could be given the
        // data of the test before it.
        engine::ResetStatics();
        // The process id keeps two test runs at the same time apart; tests within one process
        // reuse the name, which is why the folder is emptied first.
        folder = fs::temp_directory_path() / ("tiko-platform-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources");
        savedDataPath = engine::Application::dataPath;
        // The data path is the parent of Resources, not Resources itself; WriteResource relies on
        // the same layout.
        engine::Application::dataPath = folder.string();
        engine::Log::SetConsoleOutput(false);
        // The callback captures this fixture, so it must be removed before the fixture goes away.
        listener = engine::Log::AddListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t != engine::LogType::Log) problems.push_back(m);
            });
    }
    // The listener goes first, so nothing logged by the later steps reaches a fixture that is
    // being taken down.
    void TearDown() override {
        engine::Log::RemoveListener(listener);
        engine::Log::SetConsoleOutput(true);
        engine::Application::dataPath = savedDataPath;
        engine::ResetStatics();
        fs::remove_all(folder);
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a test asks for it.
    void WriteResource(const std::string& text) {
        std::ofstream(folder / "Resources" / "PlatformData.json") << text;
    }

    fs::path folder;
    std::string savedDataPath;
    // Messages of each log type except plain Log, in the order they came.
    std::vector<std::string> problems;
    int listener = 0;
};

// Enum values may be given as a name in any case or as a number: 15 must print the same as
// "Panasonic".
TEST_F(PlatformDataTest, VendorByNameOrNumberAndKeysInAnyCase) {
    PlatformData byName = PlatformData::FromJson(R"({"vendor": "Panasonic", "parentsurl": "x"})");
    PlatformData byNumber = PlatformData::FromJson(R"({"Vendor": 15, "ParentsURL": "x"})");
    PlatformData byLowerName =
        PlatformData::FromJson(R"({"VENDOR": "panasonic", "ParentsURL": "x"})");
    EXPECT_EQ(byName.Vendor(), Vendor::Panasonic);
    EXPECT_EQ(byName.ToString(), byNumber.ToString());
    EXPECT_EQ(byName.ToString(), byLowerName.ToString());
}

TEST_F(PlatformDataTest, AbsentKeysTakeTheirDefaults) {
    PlatformData d = PlatformData::FromJson("{}");
    EXPECT_EQ(d.Vendor(), Vendor::Unknown);
    EXPECT_FALSE(d.SettingsEnabled());
    EXPECT_FALSE(d.ParentsEnabled());
    EXPECT_FALSE(d.PromoEnabled());
    EXPECT_FALSE(d.IsTrackingEnabled());
    // Absent strings are tested as a truth value, so a missing key is told apart by the accessor
    // itself and not by comparing text.
    EXPECT_FALSE(d.ParentsURL());
    EXPECT_FALSE(d.AnalyticsName());
    EXPECT_EQ(d.AnalyticsMode(), PlatformData::Mode::Unknown);
    EXPECT_EQ(d.CrossPromoApiMode(), PlatformData::Mode::Unknown);
    EXPECT_TRUE(d.Settings().empty());
    EXPECT_FALSE(d.CrossPromoDebugURL());
}

TEST_F(PlatformDataTest, ReadsEveryFieldAndTheSettingsList) {
    // Mixes the accepted forms on purpose: one mode by name and one by number, a setting with
    // lower-case keys, and an "Unrelated" key that must be passed over without an error.
    PlatformData d = PlatformData::FromJson(R"({
        "Vendor": "GooglePlay", "SettingsEnabled": true, "ParentsEnabled": true,
        "PromoEnabled": true, "IsTrackingEnabled": true, "AnalyticsMode": "Release",
        "CrossPromoApiMode": 1, "AnalyticsName": "Tiko", "ConfigurationId": "cfg",
        "ParentsURL": "https://example.org/for-parents/tiko", "Unrelated": [1, 2],
        "Settings": [{"Key": "parents_enabled", "Type": "Toggle", "DefaultValue": "true"},
                     {"key": "name", "type": 1, "defaultvalue": "Tiko"},
                     {"Key": "odd", "Type": 3, "DefaultValue": ""}]})");
    EXPECT_EQ(d.Vendor(), Vendor::GooglePlay);
    EXPECT_TRUE(d.SettingsEnabled() && d.ParentsEnabled() && d.PromoEnabled());
    EXPECT_EQ(d.AnalyticsMode(), PlatformData::Mode::Release);
    EXPECT_EQ(d.CrossPromoApiMode(), PlatformData::Mode::Debug);
    EXPECT_EQ(d.AnalyticsName(), "Tiko");
    // Stops the test on a wrong size, because the lines below index the list.
    ASSERT_EQ(d.Settings().size(), 3u);
    EXPECT_EQ(d.Settings()[1].Key, "name");
    EXPECT_EQ(d.Settings()[1].Type, VumoSettingType::String);
    EXPECT_EQ(d.Settings()[1].DefaultValue, "Tiko");
    // Read, never registered: that is the controller's rule.
    EXPECT_EQ(d.Settings()[2].Type, VumoSettingType::Unknown);
}

// FromJson is strict, and reports a value it doesn't know, a value of the wrong kind and malformed
// text with the same exception type. The last case lacks its closing brace.
TEST_F(PlatformDataTest, WrongValuesAreReadErrors) {
    EXPECT_THROW(PlatformData::FromJson(R"({"Vendor": "Nokia"})"), engine::JsonError);
    EXPECT_THROW(PlatformData::FromJson(R"({"SettingsEnabled": "maybe"})"), engine::JsonError);
    EXPECT_THROW(PlatformData::FromJson(R"({"Settings": {"Key": "x"}})"), engine::JsonError);
    EXPECT_THROW(PlatformData::FromJson("[1, 2]"), engine::JsonError);
    EXPECT_THROW(PlatformData::FromJson(R"({"Vendor": "GooglePlay")"), engine::JsonError);
}

TEST_F(PlatformDataTest, TheResourceIsReadOncePerProcess) {
    WriteResource(R"({"Vendor": "Kindle", "SettingsEnabled": true})");
    const PlatformData& first = PlatformAPI::Instance().GetRuntimePlatformData();
    EXPECT_EQ(first.Vendor(), Vendor::Kindle);
    // The file changes between the two calls, but the second must still return the first object:
    // same address, and Kindle instead of Panasonic.
    WriteResource(R"({"Vendor": "Panasonic"})");
    const PlatformData& second = PlatformAPI::Instance().GetRuntimePlatformData();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Vendor(), Vendor::Kindle);
    EXPECT_TRUE(problems.empty());
}

// Names that are no readable file in the resource's place, and files no platform data can be:
// the defaults, with one line that says why.
TEST_F(PlatformDataTest, NamesThatAreNoFilesFallBackToTheDefaultsWithTheReason) {
    const fs::path p = folder / "Resources" / "PlatformData.json";
    // The messages are compared whole, so a change of wording in the reader has to be made here
    // too.
    const std::string prefix =
        "Platform data could not be read, the host services use their defaults: ";
    // The resources folder takes regular files inside it only: the rest is no resource at all.
    const std::string none = prefix + "there is no resource named PlatformData";
    // One thing to put in the resource's place: make creates it at a path that was just cleared,
    // and line is the full message expected.
    struct Case {
        const char* kind;
        std::function<void()> make;
        std::string line;
    };
    // Opening a pipe waits for a writer and /dev/zero never ends, so a reader that tried them
    // would hang here instead of failing. The large file is one byte over the limit: 4 << 20 is
    // 4194304. In the NUL case the object takes 20 bytes, so the NUL sits at offset 20, and the
    // text before it is valid JSON that a reader stopping there would accept. The length 28 (20 +
    // 1 + 7) is passed because the string constructor would otherwise stop at the NUL.
    const Case cases[] = {
        {"folder", [&] { fs::create_directories(p / "inside"); }, none},
        {"device", [&] { fs::create_symlink("/dev/zero", p); }, none},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, none},
        {"link loop", [&] { fs::create_symlink(p, p); }, none},
        {"dangling link", [&] { fs::create_symlink(p.string() + ".gone", p); }, none},
        {"endless", [&] { fs::create_symlink("/proc/self/pagemap", p); }, none},
        {"too large", [&] { std::ofstream(p) << std::string((4 << 20) + 1, ' '); },
         prefix + p.string() + " is larger than the 4194304 bytes allowed"},
        {"NUL then garbage",
         [&] { std::ofstream(p) << std::string("{\"Vendor\": \"Kindle\"}\0garbage", 28); },
         prefix + "a NUL byte at offset 20; JSON text holds none"},
    };
    for (const auto& c : cases) {
        // Drops the data kept from the case before; otherwise only the first case would read
        // anything.
        engine::ResetStatics();
        std::error_code ec;
        // Removes a link itself and not its target, so /dev/zero and the like are left alone. With
        // ec a failure doesn't throw.
        fs::remove_all(p, ec);
        c.make();
        problems.clear();
        const PlatformData& d = PlatformAPI::Instance().GetRuntimePlatformData();
        EXPECT_EQ(d.ToString(), PlatformData().ToString()) << c.kind;
        // Comparing with a list of one demands both the exact text and that nothing else was
        // logged.
        EXPECT_EQ(problems, std::vector<std::string>{c.line}) << c.kind;
        fs::remove_all(p, ec);
    }
}

// GoogleTest finds PrintTo through the type and prints the name in place of the raw bytes. A null
// text means no file, which differs from the empty file that "" writes.
struct BrokenFile {
    const char* name;
    const char* text;  // null: no file at all
    friend void PrintTo(const BrokenFile& f, std::ostream* os) { *os << f.name; }
};

// Inherits the fixture's SetUp and TearDown, so each parameter starts with an empty folder and
// fresh statics.
class BrokenPlatformData : public PlatformDataTest,
                           public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenPlatformData, FallsBackToTheDefaultsWithOneLogLine) {
    if (GetParam().text) WriteResource(GetParam().text);
    const PlatformData& d = PlatformAPI::Instance().GetRuntimePlatformData();
    EXPECT_EQ(d.ToString(), PlatformData().ToString());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Platform data could not be read"), std::string::npos);
    // The defaults are kept after a failed read too: asking again must not read and log a second
    // time.
    PlatformAPI::Instance().GetRuntimePlatformData();
    EXPECT_EQ(problems.size(), 1u);
}

// The last argument turns each name into part of a test name, so the names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, BrokenPlatformData,
                         ::testing::Values(BrokenFile{"Missing", nullptr},
                                           BrokenFile{"Truncated", R"({"Vendor": "Goo)"},
                                           BrokenFile{"NotAnObject", "[]"},
                                           BrokenFile{"WrongType", R"({"PromoEnabled": [true]})"},
                                           BrokenFile{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
