/*
 * Tests run at two levels: the option parser and the script loader are called directly, while the
 * fixture's tests start the built program as a child process and judge it by exit code, error
 * output and the JSON state it dumps. For those, a test writes its script into its own folder,
 * RunTiko waits for the program to end, and only then is the dump read. Game data goes into that
 * same folder, so no test sees what another one saved.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/ScriptRunner.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The good command line is checked through the fields it fills, the bad ones through a false
// return and a message naming the option.
TEST(CommandLineTest, ReadsEveryOptionAndRefusesBadOnes) {
    LaunchOptions o;
    std::string error;
    // This has to be an ASSERT, because the checks below dereference values that are set only when
    // their option was read. One argument can fill two fields: "2048,512" becomes 2048 of system
    // memory and 512 of graphics memory.
    ASSERT_TRUE(ParseCommandLine({"--headless", "--screen", "1080x1920", "--dpi", "320", "--memory",
                                  "2048,512", "--model", "Pixel", "--seed", "7", "--date",
                                  "2026-12-24", "--scene", "EditCharacter_Velin", "--fixed-dt",
                                  "0.02"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.screenWidth, 1080);
    EXPECT_EQ(*o.screenHeight, 1920);
    EXPECT_EQ(*o.systemMemoryMB, 2048);
    EXPECT_EQ(*o.graphicsMemoryMB, 512);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is matched as a substring, so wording around it may change. The nan rows matter
    // because every ordered comparison with NaN is false: a plain "value <= 0" test would let it
    // through. Infinity passes such a test too, so the parser has to ask for a finite number as
    // well.
    const Case bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--screen", "1080"}, "--screen expects WIDTHxHEIGHT"},
        {{"--screen", "0x100"}, "--screen expects WIDTHxHEIGHT"},
        {{"--memory", "lots"}, "--memory expects SYSTEM,GRAPHICS"},
        {{"--date", "2026-02-30"}, "--date expects a date"},
        {{"--seed", "-1"}, "--seed expects a whole number"},
        {{"--fixed-dt", "0"}, "--fixed-dt expects seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt expects seconds"},
        {{"--fixed-dt", "-nan"}, "--fixed-dt expects seconds"},
        {{"--fixed-dt", "inf"}, "--fixed-dt expects seconds"},
        {{"--dpi", "inf"}, "--dpi expects a positive number"},
        {{"--dpi", "nan"}, "--dpi expects a positive number"},
        {{"--script"}, "--script needs a value"},
    };
    // Options and error text are fresh for each case, so a message left by one row cannot satisfy
    // the next.
    for (const auto& c : bad) {
        LaunchOptions x;
        std::string e;
        EXPECT_FALSE(ParseCommandLine(c.args, x, e)) << c.args[0];
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}

// Steps are counted from zero in the messages: in the third case the good "frames" step is 0 and
// the unknown "jump" is step 1. Load alone has to refuse these, as no frame is run here.
TEST(ScriptRunnerTest, BadScriptsFailBeforeTheFirstFrameNamingTheStep) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The last two rows are whole numbers that are too large for a frame count:
    // 18446744073709551615 is the top of an unsigned 64-bit integer, and 1e10 is beyond 32 bits.
    // They parse as JSON, so the step's own range check must catch them.
    const Case cases[] = {
        {"[{\"frames\": 3}, ", "not valid JSON"},
        {"{\"frames\": 3}", "JSON array"},
        {"[{\"frames\": 3}, {\"jump\": 1}]", "script step 1: unknown step \"jump\""},
        {"[{\"wait\": -1}]", "script step 0 (wait)"},
        {"[{\"frames\": 1.5}]", "script step 0 (frames)"},
        {"[{\"frames\": 1, \"wait\": 2}]", "script step 0: a step is an object with one key"},
        {"[{\"quit\": false}]", "script step 0 (quit)"},
        // Beyond a double; deeper than anything walks safely.
        {"[1e400]", "not valid JSON"},
        {"[{\"wait\": -1e400}]", "not valid JSON"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "not valid JSON"},
        {"[{\"frames\": 18446744073709551615}]", "script step 0 (frames)"},
        {"[{\"frames\": 1e10}]", "script step 0 (frames)"},
    };
    for (const auto& c : cases) {
        ScriptRunner r;
        std::string error;
        EXPECT_FALSE(r.Load(std::string(c.script), error)) << c.script;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

struct RunResult {
    int code;
    std::string err;
};

// The call blocks until the program ends. Its error output goes to a file named after this
// process, which is read and then removed, so one call must finish before the next begins. The
// arguments pass through the shell unquoted, hence a space separates them.
RunResult RunTiko(const std::string& args) {
    fs::path errFile = fs::temp_directory_path() / ("tiko-err-" + std::to_string(::getpid()));
    std::string cmd = std::string(TIKO_EXE) + " " + args + " 2>" + errFile.string();
    // system() returns a wait status, not the exit code; WEXITSTATUS below takes the code out of
    // it, which has meaning only for a program that exited by itself.
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    fs::remove(errFile);
    return {WEXITSTATUS(status), s.str()};
}

class TikoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests apart even when several test processes run at
        // once.
        dir = fs::temp_directory_path() / ("tiko-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to the program.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // The data folder starts out missing for each test, which makes every first run in a test a
    // first launch.
    std::string Common() { return "--headless --data-dir " + (dir / "data").string(); }
    fs::path dir;
};

TEST_F(TikoTest, ScriptWritesTheDumpAndExitsCleanly) {
    fs::path out = dir / "out.json";
    fs::path script = Write("s.json", "[{\"frames\": 3}, {\"dump\": \"" + out.string() + "\"}, {\"quit\": true}]");
    RunResult r = RunTiko(Common() + " --script " + script.string());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(out);
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_TRUE(dump.contains("scene"));
    EXPECT_TRUE(dump["objects"].is_array());
    // Three frames at the default sixtieth of a second make 0.05 s.
    EXPECT_NEAR(dump["time"].get<double>(), 3.0 / 60.0, 1e-6);
}

TEST_F(TikoTest, APlayersTapOnTheHeadZoomsTheEditorIn) {
    fs::path out = dir / "editor.json";
    // The first wait lets the character arrive before it is tapped, the second lets the zoom
    // finish before the dump. Together they are 11 s, or 660 frames at 60 a second.
    fs::path script = Write("tap.json", "[{\"wait\": 9.5}, {\"tap\": \"HeadCollider\"}, {\"wait\": 1.5}, "
                                        "{\"dump\": \"" + out.string() + "\"}, {\"quit\": true}]");
    // A small phone: the program draws all of its 660 frames, and nothing here reads a pixel.
    RunResult r = RunTiko(Common() + " --screen 270x480 --scene EditCharacter_Velin --script " + script.string());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(out);
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["scene"], "EditCharacter_Velin");
    EXPECT_EQ(dump["editor"]["gameState"], "ZoomedInHead");
    EXPECT_EQ(dump["editor"]["menuState"], "Paint");
    // The count is exactly 1 because this run began with an empty data folder.
    EXPECT_EQ(dump["store"]["launchCount"]["int"], 1);
}

TEST_F(TikoTest, BadInputExitsWithCodeTwoAndAMessage) {
    RunResult unknown = RunTiko(Common() + " --frobnicate");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown option '--frobnicate'"), std::string::npos) << unknown.err;

    fs::path bad = Write("bad.json", "[{\"frames\": 1}, {\"fly\": true}]");
    RunResult script = RunTiko(Common() + " --script " + bad.string());
    EXPECT_EQ(script.code, 2);
    EXPECT_NE(script.err.find("script step 1: unknown step \"fly\""), std::string::npos) << script.err;

    // A NaN frame time used to reach the animation curves; a number beyond a double aborted.
    RunResult nan = RunTiko(Common() + " --fixed-dt nan");
    EXPECT_EQ(nan.code, 2);
    EXPECT_NE(nan.err.find("--fixed-dt expects seconds"), std::string::npos) << nan.err;
    fs::path huge = Write("huge.json", "[1e400]");
    RunResult overflow = RunTiko(Common() + " --script " + huge.string());
    EXPECT_EQ(overflow.code, 2);
    EXPECT_NE(overflow.err.find("not valid JSON"), std::string::npos) << overflow.err;

    // The option itself is well formed here; it is the name that matches no scene, and that ends
    // with the same code 2 as a bad option or script.
    RunResult scene = RunTiko(Common() + " --scene NoSuchScene");
    EXPECT_EQ(scene.code, 2);
    EXPECT_NE(scene.err.find("no scene 'NoSuchScene'"), std::string::npos) << scene.err;
}

}  // namespace
