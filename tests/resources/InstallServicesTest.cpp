/*
 * Tests that InstallServices ties the preference store to the engine's life: read at start,
 * written after a frame that changed it, and written on pause. One test runs the whole Runtime
 * headless from a small script and inspects the state dump and the store file it leaves; the other
 * drives pause and a single frame by hand. Both use a temporary folder, and the store must be
 * closed before that folder is removed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/json/Json.h"
#include "engine/resources/InstallServices.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Counts launches the way the start menu does.
class LaunchCounter : public Behaviour {
  public:
    // A store without the key counts as 0, so the value equals the number of runs that shared the
    // store.
    void Start() override {
        PlayerPrefs::SetInt("launchCount", PlayerPrefs::GetInt("launchCount") + 1);
    }
};

class InstallServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        InstallServices();
        dir = fs::temp_directory_path() / ("tiko-services-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "docs");
        // Registered once for both runs of the first test, which resets statics in between without
        // registering again.
        SceneManager::RegisterScene(
            "ServicesProbe", [] { GameObject::Create("Counter")->AddComponent<LaunchCounter>(); });
    }
    void TearDown() override {
        PlayerPrefs::Close();
        ResetStatics();
        fs::remove_all(dir);
    }
    // Runs two frames, dumps the state and quits; 0 means success. The dump path is pasted into
    // the JSON unescaped, so it must hold no quote or backslash.
    int Run() {
        std::string script = (dir / "script.json").string();
        std::ofstream(script) << R"([{"frames": 2}, {"dump": ")" + (dir / "state.json").string() +
                                     R"("}, {"quit": true}])";
        LaunchOptions options;
        options.headless = true;
        options.dataDir = (dir / "docs").string();
        options.scene = "ServicesProbe";
        options.script = script;
        return Runtime::Run(options);
    }
    // The result of the read is ignored: with no file yet the text stays empty, which the pause
    // test relies on.
    std::string StoreText() {
        std::string text;
        File::ReadAllText((dir / "docs" / PlayerPrefs::kFileName).string(), text);
        return text;
    }

    fs::path dir;
};

TEST_F(InstallServicesTest, TheStoreIsReadAtStartAndWrittenAfterTheFrameThatChangedIt) {
    ASSERT_EQ(Run(), 0);
    // The dump was taken after two frames, before quitting: the file was there already.
    std::string dumpText;
    ASSERT_TRUE(File::ReadAllText((dir / "state.json").string(), dumpText));
    auto dump = Json::Parse(dumpText);
    EXPECT_EQ(dump["store"]["launchCount"]["int"], 1);
    ASSERT_EQ(dump["documents"].size(), 1u);
    EXPECT_EQ(dump["documents"][0]["name"], PlayerPrefs::kFileName);
    EXPECT_TRUE(dump["hostCalls"].is_array());

    ResetStatics();
    // Lets go of the store in memory, so the second run can reach 2 only by reading the 1 in the
    // file.
    PlayerPrefs::Close();
    ASSERT_EQ(Run(), 0);
    PlayerPrefs::Open((dir / "docs" / PlayerPrefs::kFileName).string());
    EXPECT_EQ(PlayerPrefs::GetInt("launchCount"), 2);
}

TEST_F(InstallServicesTest, PauseWritesTheStore) {
    PlayerPrefs::Open((dir / "docs" / PlayerPrefs::kFileName).string());
    PlayerPrefs::SetString("save_snapshots_enabled", "1");
    EXPECT_EQ(StoreText(), "");
    // The file is checked right after this call with no wait, so the pause has to finish its write
    // before it returns.
    Application::SendPause(true);
    EXPECT_NE(StoreText().find("save_snapshots_enabled"), std::string::npos);

    PlayerPrefs::SetInt("music_enabled", 0);
    Application::SendPause(false);  // resuming writes nothing
    EXPECT_EQ(StoreText().find("music_enabled"), std::string::npos);
    PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
    // The frame hands the store to the background writer.
    BackgroundFileWriter::WaitIdle();
    EXPECT_NE(StoreText().find("music_enabled"), std::string::npos);
}

}  // namespace
