#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

struct Answer {
    const char* name;
    const char* titleTile;  // the server's answer to the tile request
    bool tileShown;
    friend void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayWithPromoServer : public ::testing::TestWithParam<Answer> {};

// The script plays the real game against the local service, with the real assets, and passes
// the server's bad answers through: a menu with every asset it needs, the tile shown when the
// service gave a picture, and an impression reported only for a tile that is there.
TEST_P(PlayWithPromoServer, PlaysWithTheRealAssetsAndTheServersAnswer) {
    const Answer& a = GetParam();
    const tiko::test::ScratchFolder scratch(std::string("pwps-") + a.name);
    const fs::path& dir = scratch.path();
    std::ofstream(dir / "play.json") << R"([{"wait": 5.5}, {"dump": ")"
                                     << (dir / "dump.json").string() << R"("}, {"quit": true}])";
    std::string command = "BUILD='" + std::string(TIKO_BINARY_DIR) +
                          "' PORT=" + std::to_string(20000 + ::getpid() % 20000) + " '" +
                          std::string(TIKO_SOURCE_DIR) + "/scripts/play-with-promo-server'" +
                          " --title-tile " + a.titleTile + " --headless --screen 360x640" +
                          " --data-dir '" + (dir / "data").string() + "' --script '" +
                          (dir / "play.json").string() + "' > '" + (dir / "out.txt").string() +
                          "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir / "out.txt");

    const std::string out = ReadAll(dir / "out.txt");
    // No asset refused or missing: clips, sprite sheets, the lock's texts all load.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("Resources:"), std::string::npos) << line;
    }
    nlohmann::json dump = nlohmann::json::parse(ReadAll(dir / "dump.json"));
    EXPECT_EQ(dump["host"]["desktop"]["tiles"]["promo"], a.tileShown) << dump["host"].dump();
    EXPECT_EQ(dump["host"]["service"]["state"], a.tileShown ? "Complete" : "Error");
    int impressions = 0;
    std::istringstream analytics(ReadAll(dir / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(analytics, line);)
        impressions += line.find("X-Promo - Impression Icon on Home Screen") != std::string::npos;
    EXPECT_EQ(impressions, a.tileShown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, PlayWithPromoServer,
                         ::testing::Values(Answer{"StreamingAssetsPicture", "streaming-assets",
                                                  true},
                                           Answer{"ErrorStatus", "error", false},
                                           Answer{"NoPageUrl", "no-page-url", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
