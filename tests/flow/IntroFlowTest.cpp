/*
 * Checks three things at the app's start: the movie clip picked for a screen height and device
 * model, the anti-aliasing level the intro component leaves behind, and the texts made from logged
 * errors. The first two run over tables of devices whose name column ends the test's name. The
 * error tests load a scene, hand LogHandler a reporter, call Init and then log, so what the
 * reporter receives collects in the fixture's vector. Device values are set through static calls
 * and must be in place before the component is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "src/flow/IntroScene.h"
#include "src/flow/LogHandler.h"
#include "src/flow/MoviePlayer.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace tiko;

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ClipCase {
    const char* name;
    int height;
    const char* model;
    const char* clip;
};

class IntroMovie : public ::testing::TestWithParam<ClipCase> {};

TEST_P(IntroMovie, TheClipSuitsTheScreen) {
    const ClipCase c = GetParam();
    EXPECT_EQ(MoviePlayer::ChooseClip(c.height, c.model), c.clip);
}

// For a Pixel the height decides: 1920 takes the full clip, 1200 and 800 the mid one, 400 and 320
// the low one. An Amazon model overrides that in both directions, so 1920 and 320 both give mid.
INSTANTIATE_TEST_SUITE_P(
    Devices, IntroMovie,
    ::testing::Values(ClipCase{"Phone1080x1920", 1920, "Pixel", "IntroMovie.mp4"},
                      ClipCase{"Phone480x800", 800, "Pixel", "IntroMovie_mid.mp4"},
                      ClipCase{"Phone240x320", 320, "Pixel", "IntroMovie_low.mp4"},
                      ClipCase{"Height1200", 1200, "Pixel", "IntroMovie_mid.mp4"},
                      ClipCase{"Height400", 400, "Pixel", "IntroMovie_low.mp4"},
                      ClipCase{"AmazonTall", 1920, "Amazon KFMAWI", "IntroMovie_mid.mp4"},
                      ClipCase{"AmazonSmall", 320, "Amazon KFAUWI", "IntroMovie_mid.mp4"}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

struct QualityCase {
    const char* name;
    int width, height;
    int systemMB, graphicsMB;
    const char* model;
    int antiAliasing;
};

// WithParamInterface adds the parameter without the second testing::Test base that TestWithParam
// would bring in beside CoreTest's.
class IntroQuality : public CoreTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(IntroQuality, MultisamplingOnlyWithMemoryToSpareOnAScreenLargeEnough) {
    const QualityCase c = GetParam();
    Screen::SetSize(c.width, c.height);
    SystemInfo::SetSystemMemorySize(c.systemMB);
    SystemInfo::SetGraphicsMemorySize(c.graphicsMB);
    SystemInfo::SetDeviceModel(c.model);
    // Starting from 1 means that a 2 can only have been set by the component.
    SystemInfo::SetAntiAliasing(1);
    std::vector<std::string> lines;
    // The listener lives just while the component is added, so the memory line has to come out of
    // AddComponent itself, without a frame being run. It refers to the local vector and is removed
    // before that goes away.
    const int id = Log::AddListener(
        [&](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
    GameObject::Create("Intro")->AddComponent<IntroScene>();
    Log::RemoveListener(id);
    EXPECT_EQ(SystemInfo::antiAliasing(), c.antiAliasing);
    const std::string expected = "\nSystem Memory: " + std::to_string(c.systemMB) +
                                 "\nGraphics Memory: " + std::to_string(c.graphicsMB);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << "the memory line is logged";
}

// 600 + 100 = 700 MB still stays at 1. The tablet and SmallScreen share a side of 800, yet
// 1280x800 gets 2 and 800x1000 gets 1, so the short side alone does not decide. The Amazon model
// stays at 1 despite ample memory and pixels.
INSTANTIATE_TEST_SUITE_P(
    Devices, IntroQuality,
    ::testing::Values(QualityCase{"RoomyPhone", 1080, 1920, 2048, 512, "Pixel", 2},
                      QualityCase{"LandscapeTablet", 1280, 800, 2048, 512, "Tab", 2},
                      QualityCase{"Memory512And128", 1080, 1920, 512, 128, "Pixel", 1},
                      QualityCase{"Exactly700", 1080, 1920, 600, 100, "Pixel", 1},
                      QualityCase{"SmallScreen", 800, 1000, 4096, 1024, "Pixel", 1},
                      QualityCase{"Kindle", 1200, 1920, 4096, 1024, "Amazon KFTT", 1}),
    [](const ::testing::TestParamInfo<QualityCase>& info) { return std::string(info.param.name); });

class CrashContext : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::RegisterScene("Somewhere", [] { GameObject::Create("Thing"); });
        SceneManager::LoadSceneNow("Somewhere");
        LogHandler::SetReporter([this](const std::string& text) { reported.push_back(text); });
    }
    std::vector<std::string> reported;
};

TEST_F(CrashContext, ErrorsAssertionsAndExceptionsGoOutAsThreeTextsWarningsAndLinesStay) {
    LogHandler::Init();
    Log::Info("just saying");
    Log::Warning("mind the gap");
    EXPECT_TRUE(reported.empty());

    Log::Error("ERROR!! Couldn't find dish material");
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], "ERROR!! Couldn't find dish material");
    // rfind with position 0 is a starts-with test; the time that follows differs from run to run.
    EXPECT_EQ(reported[2].rfind("Current scene: Somewhere\nTime spent in app: ", 0), 0u)
        << reported[2];
    EXPECT_EQ(reported[2].substr(reported[2].size() - 2), "\n\n");

    Log::Exception(std::runtime_error("broken"));
    Log::Assertion("not so");
    // Three texts per entry: the exception fills 3 to 5, the assertion 6 to 8.
    EXPECT_EQ(reported.size(), 9u);
    EXPECT_EQ(reported[3], "broken");
    EXPECT_EQ(reported[6], "not so");
}

TEST_F(CrashContext, ASecondInitDoesNotReportTwice) {
    LogHandler::Init();
    LogHandler::Init();
    Log::Error("once");
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(CrashContext, AReporterThatLogsAnErrorIsNotFedItsOwnLine) {
    // Logs an error from inside the report, which would recurse without end if LogHandler passed
    // that line on.
    LogHandler::SetReporter([this](const std::string& text) {
        reported.push_back(text);
        Log::Error("the reporter itself failed");
    });
    LogHandler::Init();
    Log::Error("first");
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(CrashContext, APartThatFailsKeepsTheTextBuiltSoFar) {
    // The parts run in order: the first text is kept, the exception's message is added, and the
    // third part does not run.
    LogHandler::SetContextParts(
        {[] { return "Current scene: " + SceneManager::GetActiveScene().name + "\n"; },
         []() -> std::string { throw std::runtime_error("the clock is gone"); },
         [] { return std::string("never written\n"); }});
    LogHandler::Init();
    Log::Error("boom");
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[2],
              "Current scene: Somewhere\nError while compiling additional data: the clock is gone");
    // The flag must drop even when a part throws, or later contexts would come back empty.
    EXPECT_FALSE(LogHandler::isBuildingAdditionalAppDataString);

    // Back to the scene and the time.
    LogHandler::SetContextParts({});
    Log::Error("again");
    ASSERT_EQ(reported.size(), 6u);
    EXPECT_EQ(reported[5].rfind("Current scene: Somewhere\nTime spent in app: ", 0), 0u);
}

TEST_F(CrashContext, TheContextIsEmptyWhileItIsBeingBuilt) {
    LogHandler::isBuildingAdditionalAppDataString = true;
    EXPECT_EQ(LogHandler::GetAdditionalAppData(), "");
    LogHandler::isBuildingAdditionalAppDataString = false;
    EXPECT_NE(LogHandler::GetAdditionalAppData(), "");
}

}  // namespace
