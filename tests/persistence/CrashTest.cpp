// Kills the game with SIGKILL at random moments while it saves, again and again, and checks that
// every saved file is whole and that the game starts with it. TIKO_CRASH_TRIALS sets how many
// trials run (a few by default, so the suite stays quick; run it with 100 or more by hand).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/graphics/ImageCodec.h"
#include "engine/storage/File.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The box brings the character in about 9 s; it is cleared away at once, so that the saves a
// kill lands in are the first of a new friend, beside those of earlier trials; then the head and
// the legs are painted and left again and again, each time saving their files, and every few
// saves the character is cleared once more.
std::string SavingScript() {
    std::string s = R"([{"wait": 9.5})";
    for (int i = 0; i < 12; ++i) {
        if (i % 3 == 0) s += R"(, {"tap": "Button_Clear"}, {"wait": 11})";
        s += R"(, {"tap": "HeadCollider"}, {"wait": 1.4},
               {"drag": {"from": {"object": "HeadCollider", "offset": [0, -120]},
                         "to": {"object": "HeadCollider", "offset": [0, 140]}, "seconds": 0.3}},
               {"key": "Back"}, {"wait": 1.3},
               {"tap": {"object": "LegLCollider", "offset": [0, -40]}}, {"wait": 1.4},
               {"key": "Back"}, {"wait": 1.3})";
    }
    return s + R"(, {"quit": true}])";
}

pid_t Start(const fs::path& data, const fs::path& script, const fs::path& log) {
    pid_t child = ::fork();
    if (child == 0) {
        const std::string dataDir = data.string(), scriptPath = script.string(),
                          logPath = log.string();
        std::freopen(logPath.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        ::execl(TIKO_EXE, "tiko", "--headless", "--screen", "540x960", "--data-dir",
                dataDir.c_str(), "--scene", "EditCharacter_Velin", "--script", scriptPath.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Text(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CrashWhileSaving, EveryFileIsWholeAndTheGameStartsWithIt) {
    const char* env = std::getenv("TIKO_CRASH_TRIALS");
    const int trials = env ? std::max(1, std::atoi(env)) : 2;
    const tiko::test::ScratchFolder scratch("crash");
    const fs::path& dir = scratch.path();
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Past the first visits, whose editor shows no clear button.
    std::ofstream(data / "PlayerPrefs.json")
        << R"({"version": 1, "entries": {"launchCount": {"int": 3}}})";
    std::ofstream(dir / "save.json") << SavingScript();
    std::ofstream(dir / "start.json") << R"([{"wait": 1.0}, {"quit": true}])";
    std::mt19937 random(20261224);
    int killedWhileSaving = 0;

    for (int trial = 0; trial < trials; ++trial) {
        pid_t game = Start(data, dir / "save.json", dir / "save.log");
        // Once the saving has begun, at a random moment within the next saves (headless, the
        // game saves about twice a second).
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Text(dir / "save.log").find("Save!") == std::string::npos &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
        ::kill(game, SIGKILL);
        const int killed = Wait(game);
        killedWhileSaving += killed == 128 + SIGKILL ? 1 : 0;

        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            const fs::path p = entry.path();
            if (p.extension() == ".png") {
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(engine::File::ReadAllBytes(p.string(), bytes)) << p;
                engine::DecodedImage image;
                std::string error;
                EXPECT_TRUE(engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, error))
                    << "trial " << trial << ": " << p.filename() << " is not whole: " << error;
            } else if (p.filename() == "PlayerPrefs.json" || p.filename() == "Faceparts.json") {
                EXPECT_TRUE(nlohmann::json::accept(Text(p)))
                    << "trial " << trial << ": " << p << " is not whole";
            }
        }
        // The game starts on what the crash left and restores it without complaint.
        const int started = Wait(Start(data, dir / "start.json", dir / "start.log"));
        EXPECT_EQ(started, 0) << "trial " << trial << ":\n" << Text(dir / "start.log");
        const std::string log = Text(dir / "start.log");
        EXPECT_EQ(log.find("Couldn't restore"), std::string::npos) << "trial " << trial << ":\n"
                                                                   << log;
        if (HasFailure()) break;
    }
    int friends = 0;
    if (fs::exists(data / "Friends"))
        for (const auto& f : fs::directory_iterator(data / "Friends")) friends += f.is_directory();
    std::printf(
        "crash trials: %d, killed while running: %d, files in the folder: %zu, friends: %d\n",
        trials, killedWhileSaving,
        static_cast<size_t>(std::distance(fs::recursive_directory_iterator(data),
                                          fs::recursive_directory_iterator())),
        friends);
}

}  // namespace
