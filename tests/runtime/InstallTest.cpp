#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An installed game, started from a folder that has nothing to do with it, as a desktop's menu
// would start it: the intro, the start menu, the play button and the editor.
TEST(Install, TheInstalledProgramFindsItsAssetsFromAnyFolderAndPlaysThroughToTheEditor) {
    const tiko::test::ScratchFolder root("install");
    const fs::path prefix = root / "prefix", elsewhere = root / "elsewhere";
    fs::create_directories(prefix);
    fs::create_directories(elsewhere);

    const std::string install = std::string(CMAKE_COMMAND) + " --install " + TIKO_BINARY_DIR +
                                " --prefix " + prefix.string() + " > " +
                                (root / "install.log").string() + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << Read(root / "install.log");
    ASSERT_TRUE(fs::exists(prefix / "bin/tiko"));
    EXPECT_TRUE(
        fs::exists(prefix / "share/vumo-tiko/assets/Resources/Textures/GUI/GUI_StartMenu.png"));
    EXPECT_TRUE(fs::exists(
        prefix / "share/vumo-tiko/assets/Resources/Textures/Characters/Char12_Head_paint.png"));
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/256x256/apps/vumo-tiko.png"));
    const std::string entry = Read(prefix / "share/applications/vumo-tiko.desktop");
    EXPECT_NE(entry.find("Exec=" + (prefix / "bin/tiko").string() + "\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Icon=vumo-tiko\n"), std::string::npos) << entry;

    std::ofstream(elsewhere / "play.json") << R"([
      {"frames": 2}, {"dump": "intro.json"},
      {"wait": 4.5}, {"dump": "menu.json"},
      {"tap": "PlayButton"}, {"wait": 2.6}, {"dump": "editor.json"}, {"quit": true}])";
    const std::string run =
        "cd " + elsewhere.string() + " && " + (prefix / "bin/tiko").string() +
        " --headless --screen 540x960 --data-dir data --script play.json 2> err.log";
    ASSERT_EQ(std::system(run.c_str()), 0) << Read(elsewhere / "err.log");
    auto scene = [&](const char* file) {
        std::ifstream in(elsewhere / file);
        return nlohmann::json::parse(in)["scene"].get<std::string>();
    };
    EXPECT_EQ(scene("intro.json"), "IntroScene");
    EXPECT_EQ(scene("menu.json"), "MenuScene");
    EXPECT_EQ(scene("editor.json"), "EditCharacter_Velin");
}

// Started from a terminal, not headless (which asks for the null output), on a machine that may
// have no sound card: whatever the sound library and the ALSA library think of that stays off
// the terminal; only the game's own lines show.
TEST(Terminal, TheSoundLibrariesOwnComplaintsStayOffTheTerminal) {
    const fs::path dir =
        fs::temp_directory_path() / ("tiko-terminal-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "quit.json") << R"([{"frames": 3}, {"quit": true}])";
    const std::string run =
        "cd " + dir.string() +
        " && env -u ALSOFT_DRIVERS -u ALSOFT_LOGLEVEL -u DISPLAY -u WAYLAND_DISPLAY " + TIKO_EXE +
        " --scene Empty --data-dir data --script quit.json 2> err.log";
    ASSERT_EQ(std::system(run.c_str()), 0) << Read(dir / "err.log");
    std::istringstream lines(Read(dir / "err.log"));
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("ALSA lib", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("AL lib", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("[ALSOFT]"), std::string::npos) << line;
    }
    fs::remove_all(dir);
}

}  // namespace
