#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/AnalyticsLog.h"
#include "desktop/DesktopAdjust.h"
#include "desktop/DesktopAnalytics.h"
#include "desktop/DesktopDeviceInfo.h"
#include "desktop/DesktopHost.h"
#include "desktop/InstallDesktopHost.h"
#include "desktop/InstallId.h"
#include "desktop/LanguageTag.h"
#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/android/JavaClass.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/File.h"

using namespace engine;

TEST(DesktopHost, HasThePluginClassesAndLogsEveryCall) {
    desktop::InstallDesktopHost();
    // A second install must do no harm: the exact line count below would show calls being logged
    // twice.
    desktop::InstallDesktopHost();
    auto host = std::dynamic_pointer_cast<desktop::DesktopHost>(AndroidBridge::host());
    ASSERT_TRUE(host);

    std::vector<std::string> lines;
    // Keeps the console quiet; the listener still gets each message.
    Log::SetConsoleOutput(false);
    int id = Log::AddListener(
        [&](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
    for (const char* name : desktop::DesktopHost::kPluginClasses) {
        JavaClass cls(name);
        EXPECT_EQ(cls.className(), name);
    }
    {
        // The inner scope destroys these proxy objects before the count of live handles, which
        // must be zero, is taken.
        JavaClass bridgeClass("com.vumokesh.NativeBridge");
        JavaObject bridge = bridgeClass.GetStatic<JavaObject>("INSTANCE");
        bridge.Call("ToggleSettings", true);
        JavaClass player(AndroidBridge::kPlayerClass);
        JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
        EXPECT_FALSE(activity.IsNull());
        JavaClass info("com.vumokesh.plugin.AndroidDeviceInfo");
        // The machine's own memory, in bytes.
        EXPECT_GT(info.CallStatic<int64_t>("totalMemory", activity), int64_t{64} << 20);
    }
    // Refused while the object is being constructed, yet still logged, which gives the last of the
    // counted lines.
    EXPECT_THROW(JavaClass("com.unity3d.player.UnityPlayer"), HostException);
    Log::RemoveListener(id);
    Log::SetConsoleOutput(true);

    // Six plugin classes, then seven lines from the scope (three classes, two static fields and
    // two calls), then the refused class: 14 in all.
    ASSERT_EQ(lines.size(), 6u + 7u + 1u);
    EXPECT_EQ(lines[0], "Desktop host: class com.vumokesh.NativeBridge");
    // Index 8 follows the six classes, the bridge class and its INSTANCE. The "#8" fits the same
    // count: six classes, the bridge class as the seventh handle and the instance as the eighth,
    // so released numbers are not used again.
    EXPECT_EQ(lines[8], "Desktop host: com.vumokesh.NativeBridge#8.ToggleSettings(true)");
    EXPECT_EQ(host->LiveHandles(), 0u);
    // The host is global, so it is taken out again for the tests that follow.
    AndroidBridge::SetHost(nullptr);
}

namespace {

// The device facts of the desktop host, in a documents folder of their own.
class DesktopFacts : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("tiko-desktop-facts-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        saved = engine::Application::persistentDataPath;
        engine::Application::persistentDataPath = folder.string();
        // Copies just the variables that are set. TearDown first unsets all three and then
        // restores these, so one that was absent before is absent again.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* v = std::getenv(var)) env.emplace_back(var, v);
    }
    void TearDown() override {
        engine::Application::persistentDataPath = saved;
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(var);
        for (auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string saved;
    std::vector<std::pair<std::string, std::string>> env;
};

TEST_F(DesktopFacts, TheInstallIdIsMadeOnceAndKept) {
    std::string id = desktop::InstallId::Get();
    EXPECT_TRUE(desktop::InstallId::IsWellFormed(id)) << id;
    // Called a second time, it must give the stored id, not a new one.
    EXPECT_EQ(desktop::InstallId::Get(), id);
    std::string file = (folder / desktop::InstallId::kFileName).string();
    std::string stored;
    ASSERT_TRUE(engine::File::ReadAllText(file, stored));
    // The file holds the id and one line break, so a reader has to strip the break before using
    // it.
    EXPECT_EQ(stored, id + "\n");
    // A damaged file gets a new id rather than handing its contents out.
    engine::File::WriteAllText(file, "../../etc/passwd\n");
    // The id is checked again on each call, so damage done while the process runs is noticed too.
    std::string fresh = desktop::InstallId::Get();
    EXPECT_TRUE(desktop::InstallId::IsWellFormed(fresh));
    EXPECT_NE(fresh, "../../etc/passwd");
}

TEST_F(DesktopFacts, LanguageAndCountryComeFromTheLocale) {
    // A null entry means that the variable stays unset for that case.
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* language;
        const char* country;
    } cases[] = {
        {nullptr, "de_DE.UTF-8", "de", "DE"},
        {nullptr, "pt_BR", "pt", "BR"},
        {"fr_CA.UTF-8@euro", "en_US.UTF-8", "fr", "CA"},
        {nullptr, "C", "en", ""},
        {nullptr, nullptr, "en", ""},
    };
    for (const Case& c : cases) {
        // Needed for each case: the LC_ALL of the French one would otherwise override LANG in
        // those after it, and the machine's own locale would leak into the first.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(var);
        if (c.lcAll) ::setenv("LC_ALL", c.lcAll, 1);
        if (c.lang) ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(desktop::DesktopDeviceInfo::Language(), c.language) << (c.lang ? c.lang : "none");
        EXPECT_EQ(desktop::DesktopDeviceInfo::Country(), c.country) << (c.lang ? c.lang : "none");
    }
}

TEST_F(DesktopFacts, OnlyThisGameIsInstalledHere) {
    // Both flags go in reversed, so passing the input through unchanged would fail. The answer is
    // compared as text, which also fixes the order of the keys and the spacing.
    std::string answer = desktop::DesktopDeviceInfo::InstalledApps(
        R"([{"bundle_id":")" + engine::Application::identifier +
        R"(","installed":false},{"bundle_id":"com.vumokesh.paint","installed":true}])");
    EXPECT_EQ(answer,
              R"([{"bundle_id":")" + engine::Application::identifier +
                  R"(","installed":true},{"bundle_id":"com.vumokesh.paint","installed":false}])");
    // Input that cannot be parsed is reported as a HostException, not as an empty list.
    EXPECT_THROW(desktop::DesktopDeviceInfo::InstalledApps("{oops"), engine::HostException);
    EXPECT_GT(desktop::DesktopDeviceInfo::AvailableMemory(), 0);
    EXPECT_FALSE(desktop::DesktopDeviceInfo::TimeZone().empty());
}

TEST_F(DesktopFacts, AnalyticsAndAttributionGoToTheDocumentsFolderOnly) {
    desktop::DesktopAnalytics analytics;
    desktop::DesktopAdjust adjust;
    // One call object is reused below, with only its name and arguments replaced. Its class name
    // stays that of the analytics plugin, and the adjust object answers it all the same.
    engine::HostCall call;
    call.className = "com.vumokesh.plugin.AnalyticsManager";
    call.name = "trackEvent";
    call.args = {std::string("App Started")};
    analytics.Answer(call);
    call.name = "trackEventWithProperties";
    call.args = {std::string("Lock Screen - Impression"), std::string(R"({"unlocks":"no"})")};
    analytics.Answer(call);
    call.args = {std::string("Broken"), std::string("{not json")};
    // The properties are parsed before anything is written, so the broken event leaves no line in
    // the file.
    EXPECT_THROW(analytics.Answer(call), engine::HostException);
    call.name = "trackAdjustPurchaseEvent";
    call.args = {std::string("buy1"), 0.99, std::string("EUR")};
    adjust.Answer(call);
    call.name = "launchRockets";
    // An unknown method is refused as well and adds no record.
    EXPECT_THROW(adjust.Answer(call), engine::HostException);

    std::string text;
    // Analytics and attribution share this file, one JSON object on each line, in the order of the
    // calls.
    ASSERT_TRUE(engine::File::ReadAllText((folder / "analytics.jsonl").string(), text));
    std::vector<engine::JsonValue> records;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) records.push_back(engine::Json::Parse(line));
    // Five calls were made and two threw, which leaves three records.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["event"], "App Started");
    EXPECT_EQ(records[1]["properties"]["unlocks"], "no");
    EXPECT_EQ(records[2]["purchase"], "buy1");
    // An exact comparison works because the number must read back as the same double that was
    // passed in.
    EXPECT_EQ(records[2]["revenue"], 0.99);
    for (const auto& r : records) EXPECT_TRUE(r.contains("time"));
}

// What the settings screen lists and deletes: both files, the older first; a damaged line is
// skipped, not the rest.
TEST_F(DesktopFacts, TheKeptUsageEventsAreReadOldestFirstAndDeletedWhole) {
    using desktop::AnalyticsLog;
    // Neither file exists yet in the fresh folder, and that counts as an empty list.
    EXPECT_TRUE(AnalyticsLog::Records().empty());
    ASSERT_TRUE(engine::File::WriteAllText(AnalyticsLog::OlderFilePath(),
                                           "{\"event\":\"First\"}\nnot json\n"));
    // Append writes to the current file, so these two records must come after "First" from the
    // older one.
    AnalyticsLog::Append({{"event", "Second"}});
    AnalyticsLog::Append({{"attribution", "token"}});
    // A counter that grows with each clearing; it is read after the appends, so only Clear can
    // account for the rise.
    const uint64_t before = AnalyticsLog::clears();
    std::vector<engine::JsonValue> records = AnalyticsLog::Records();
    // The older file has two lines, but "not json" is skipped: one record from there and two from
    // the current file.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["event"], "First");
    EXPECT_EQ(records[1]["event"], "Second");
    EXPECT_EQ(records[2]["attribution"], "token");
    EXPECT_EQ(AnalyticsLog::Count(), 3u);

    EXPECT_TRUE(AnalyticsLog::Clear());
    EXPECT_GT(AnalyticsLog::clears(), before);
    EXPECT_EQ(AnalyticsLog::Count(), 0u);
    // Clearing removes both files rather than emptying them.
    EXPECT_FALSE(std::filesystem::exists(AnalyticsLog::FilePath()));
    EXPECT_FALSE(std::filesystem::exists(AnalyticsLog::OlderFilePath()));
}

// The browser's language tag as the host's language and region (the parental lock's texts are
// looked up by the language).
TEST(LanguageTags, LanguageAndRegion) {
    struct Case {
        const char* tag;
        const char* language;
        const char* region;
    };
    // An empty tag falls back to English. The four-letter script in "zh-Hant-TW" is passed over to
    // reach "TW", and "sr-Latn" has a script but no region. Digits count as a region in "es-419",
    // while "PT_br" shows that an underscore and the wrong case are accepted and put right.
    for (const Case& c : {Case{"de-DE", "de", "DE"}, Case{"en", "en", ""}, Case{"", "en", ""},
                          Case{"zh-Hant-TW", "zh", "TW"}, Case{"es-419", "es", "419"},
                          Case{"PT_br", "pt", "BR"}, Case{"sr-Latn", "sr", ""}}) {
        EXPECT_EQ(desktop::LanguageTag::Language(c.tag), c.language) << c.tag;
        EXPECT_EQ(desktop::LanguageTag::Region(c.tag), c.region) << c.tag;
    }
}

}  // namespace
