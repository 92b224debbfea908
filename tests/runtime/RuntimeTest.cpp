/*
 * Tests how the program takes its start-up input. The option parser and the script loader are
 * called in-process and judged by a returned bool and an error text; the built program is then run
 * through the shell by RunTiko, which hands back its exit code and standard error. TikoTest gives
 * each test its own folder, where scripts, links and saved data must be in place before the run
 * and where dumps are read back afterwards. Refused options and scripts are expected to give exit
 * code 2, while damaged saved data costs a logged line and still exits 0.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/ScriptRunner.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Stopping at the ASSERT matters: the fields read with * below hold a value only if parsing
// succeeded. The options with no comparison of their own are covered by that ASSERT, which
// requires the parser to accept them.
TEST(CommandLineTest, ReadsEveryOptionAndRefusesBadOnes) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(
        ParseCommandLine({"--headless", "--screen", "1080x1920", "--dpi", "320", "--memory",
                          "2048,512", "--model", "Pixel", "--seed", "7", "--date", "2026-12-24",
                          "--scene", "EditCharacter_Velin", "--fixed-dt", "0.02"},
                         o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.screenWidth, 1080);
    EXPECT_EQ(*o.screenHeight, 1920);
    // "2048,512" is split at the comma, system memory first, so swapping the two halves in the
    // parser would show up here as 512 and 2048.
    EXPECT_EQ(*o.systemMemoryMB, 2048);
    EXPECT_EQ(*o.graphicsMemoryMB, 512);
    EXPECT_EQ(o.seed, 7u);
    // 0.02 has no exact binary form, so the comparison allows the few units of rounding that
    // EXPECT_FLOAT_EQ permits.
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // One row for each way to go wrong: a name that is not an option, a value with the right shape
    // but no such calendar day (30 February), a negative number where a whole one is due, and an
    // option at the end of the line with its value absent.
    const Case bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--date", "2026-02-30"}, "--date expects a date"},
        {{"--seed", "-1"}, "--seed expects a whole number"},
        {{"--script"}, "--script needs a value"},
    };
    for (const auto& c : bad) {
        LaunchOptions x;
        std::string e;
        EXPECT_FALSE(ParseCommandLine(c.args, x, e)) << c.args[0];
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}

// Each number option at the edges of what a real run can use, with the whole message: the
// first value past each edge is refused, the edge itself taken.
TEST(CommandLineTest, EveryNumberOptionKeepsToItsRange) {
    // The four texts stop right after the opening quote, because the parser repeats the refused
    // value there. The loop adds the value and the closing quote, so "49.9" for --dpi must give
    // "--dpi expects dots per inch from 50 to 1000, not '49.9'".
    const std::string screen =
        "--screen expects WIDTHxHEIGHT in pixels, each side from 64 to 8192, like 1080x1920, "
        "not '";
    const std::string dpi = "--dpi expects dots per inch from 50 to 1000, not '";
    const std::string memory =
        "--memory expects SYSTEM,GRAPHICS in MB, system from 128 to 1048576 and graphics from 0 "
        "to 1048576, like 2048,512, not '";
    const std::string dt = "--fixed-dt expects seconds per frame from 0.001 to 0.1, not '";
    struct Case {
        const char* option;
        const char* value;
        std::string message;  // empty: taken
    };
    // Besides the edges, some rows pin down parsing traps. NaN compares false with everything, so
    // a test such as "below the minimum or above the maximum" lets it through. "0x100" is width 0
    // and height 100, not a hexadecimal number. The value 0.1 as a float is slightly above 0.1 as
    // a double, so mixing the two in the range check could refuse the edge itself.
    const Case cases[] = {
        {"--screen", "64x64", ""},
        {"--screen", "8192x8192", ""},
        {"--screen", "63x1920", screen},
        {"--screen", "1080x63", screen},
        {"--screen", "8193x1920", screen},
        {"--screen", "16384x16384", screen},
        {"--screen", "0x100", screen},
        {"--screen", "-1080x1920", screen},
        {"--screen", "1080", screen},
        {"--screen", "1080x1920x2", screen},
        {"--screen", "99999999999x1920", screen},
        {"--dpi", "50", ""},
        {"--dpi", "1000", ""},
        {"--dpi", "49.9", dpi},
        {"--dpi", "1000.5", dpi},
        {"--dpi", "0", dpi},
        {"--dpi", "inf", dpi},
        {"--dpi", "nan", dpi},
        {"--memory", "128,0", ""},
        {"--memory", "1048576,1048576", ""},
        {"--memory", "127,512", memory},
        {"--memory", "2048,-1", memory},
        {"--memory", "1048577,512", memory},
        {"--memory", "2048,1048577", memory},
        {"--memory", "lots", memory},
        {"--memory", "2048", memory},
        {"--fixed-dt", "0.001", ""},
        {"--fixed-dt", "0.1", ""},
        {"--fixed-dt", "0.0166667", ""},
        {"--fixed-dt", "0.0009", dt},
        {"--fixed-dt", "1e-30", dt},
        {"--fixed-dt", "0.1001", dt},
        {"--fixed-dt", "1", dt},
        {"--fixed-dt", "0", dt},
        {"--fixed-dt", "-0.01", dt},
        {"--fixed-dt", "nan", dt},
        {"--fixed-dt", "-nan", dt},
        {"--fixed-dt", "inf", dt},
    };
    for (const auto& c : cases) {
        LaunchOptions o;
        std::string e;
        bool taken = ParseCommandLine({c.option, c.value}, o, e);
        if (c.message.empty()) {
            EXPECT_TRUE(taken) << c.option << " " << c.value << ": " << e;
        } else {
            EXPECT_FALSE(taken) << c.option << " " << c.value;
            // Full equality, not a search: a change to the wording or to a limit in the parser has
            // to be made in the texts above too.
            EXPECT_EQ(e, c.message + c.value + "'");
        }
    }
}

// Load is called with no game around it, so whatever it refuses here is refused before a frame can
// run. Steps are counted from 0, which is why the second step of a script is reported as "script
// step 1".
TEST(ScriptRunnerTest, BadScriptsFailBeforeTheFirstFrameNamingTheStep) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The expected text shows which stage must refuse a script. Broken syntax and numbers too big
    // for a double fail as JSON, while 18446744073709551615 (the largest unsigned 64-bit value)
    // and 1e10 get through the parser and must be stopped by the check of the frames step.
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
        // The scripts are C strings, so a NUL byte would cut them short here; that case is tested
        // through a file in BadInputExitsWithCodeTwoAndAMessage.
        EXPECT_FALSE(r.Load(std::string(c.script), error)) << c.script;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

struct RunResult {
    int code;
    std::string err;
};

// Runs the program to its end and collects what it wrote to standard error. The shell sees the
// pieces unquoted: env is a list of NAME=value words that apply to this one command, and args is
// split at spaces. The error file is named by process id, so calls within one test process must
// follow one another, as each run overwrites the file and then removes it.
RunResult RunTiko(const std::string& args, const std::string& env = "") {
    fs::path errFile = fs::temp_directory_path() / ("tiko-err-" + std::to_string(::getpid()));
    std::string cmd = env + " " + std::string(TIKO_EXE) + " " + args + " 2>" + errFile.string();
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    fs::remove(errFile);
    // std::system returns a wait status, not the exit code; WEXITSTATUS takes the code out of it,
    // so that 2 compares as 2.
    return {WEXITSTATUS(status), s.str()};
}

class TikoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep the folders apart when several test processes run
        // at once.
        dir = fs::temp_directory_path() /
              ("tiko-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream is closed at the end of its statement, so the text is on disk before a
    // run can read it. Parent folders are not made: a name such as "data/PlayerPrefs.json" needs
    // its folder first.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // The data folder is only named here, not created; the program makes it. Keeping it under dir
    // means a run starts without settings unless the test has put some there, and runs within one
    // test share it.
    std::string Common() { return "--headless --data-dir " + (dir / "data").string(); }
    fs::path dir;
};

TEST_F(TikoTest, ScriptWritesTheDumpAndExitsCleanly) {
    fs::path out = dir / "out.json";
    fs::path script = Write(
        "s.json", "[{\"frames\": 3}, {\"dump\": \"" + out.string() + "\"}, {\"quit\": true}]");
    RunResult r = RunTiko(Common() + " --script " + script.string());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(out);
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_TRUE(dump.contains("scene"));
    EXPECT_TRUE(dump["objects"].is_array());
    // No --fixed-dt is given, so a headless run is expected to advance 1/60 second per frame:
    // three frames make 0.05 seconds.
    EXPECT_NEAR(dump["time"].get<double>(), 3.0 / 60.0, 1e-6);
}

TEST_F(TikoTest, APlayersTapOnTheHeadZoomsTheEditorIn) {
    fs::path out = dir / "editor.json";
    // At 60 frames a second the first wait is 570 frames and the second 90, which gives the 660
    // mentioned below. The tap goes to an object by name, so no screen position depends on the
    // size chosen.
    fs::path script = Write("tap.json",
                            "[{\"wait\": 9.5}, {\"tap\": \"HeadCollider\"}, {\"wait\": 1.5}, "
                            "{\"dump\": \"" +
                                out.string() + "\"}, {\"quit\": true}]");
    // A small phone: the program draws all of its 660 frames, and nothing here reads a pixel.
    RunResult r = RunTiko(Common() + " --screen 270x480 --scene EditCharacter_Velin --script " +
                          script.string());
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(out);
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["scene"], "EditCharacter_Velin");
    EXPECT_EQ(dump["editor"]["gameState"], "ZoomedInHead");
    EXPECT_EQ(dump["editor"]["menuState"], "Paint");
    // The data folder is new, so the count has to be exactly 1; a higher number would mean
    // settings had come in from elsewhere.
    EXPECT_EQ(dump["store"]["launchCount"]["int"], 1);
}

TEST_F(TikoTest, BadInputExitsWithCodeTwoAndAMessage) {
    RunResult unknown = RunTiko(Common() + " --frobnicate");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown option '--frobnicate'"), std::string::npos) << unknown.err;

    fs::path bad = Write("bad.json", "[{\"frames\": 1}, {\"fly\": true}]");
    RunResult script = RunTiko(Common() + " --script " + bad.string());
    EXPECT_EQ(script.code, 2);
    EXPECT_NE(script.err.find("script step 1: unknown step \"fly\""), std::string::npos)
        << script.err;

    // A NaN frame time used to reach the animation curves; a number beyond a double aborted.
    RunResult nan = RunTiko(Common() + " --fixed-dt nan");
    EXPECT_EQ(nan.code, 2);
    EXPECT_NE(nan.err.find("--fixed-dt expects seconds"), std::string::npos) << nan.err;
    RunResult tiny = RunTiko(Common() + " --fixed-dt 1e-30");
    EXPECT_EQ(tiny.code, 2);
    // Compares the first line in full and leaves the rest of the output open. Without a line break
    // find gives npos, and substr then takes the whole text.
    EXPECT_EQ(tiny.err.substr(0, tiny.err.find('\n')),
              "tiko: --fixed-dt expects seconds per frame from 0.001 to 0.1, not '1e-30'");
    RunResult wide = RunTiko(Common() + " --screen 16384x16384");
    EXPECT_EQ(wide.code, 2);
    EXPECT_NE(wide.err.find("--screen expects WIDTHxHEIGHT in pixels, each side from 64 to 8192"),
              std::string::npos)
        << wide.err;

    // Everything after a NUL byte used to be ignored.
    fs::path nul = Write("nul.json", std::string("[{\"quit\": true}]\0garbage\xff", 26));
    RunResult truncated = RunTiko(Common() + " --script " + nul.string());
    EXPECT_EQ(truncated.code, 2);
    // The valid script fills bytes 0 to 15, so the NUL is at offset 16. The explicit length of 26
    // above carries the string past it: 16 bytes, the NUL, 7 letters, the 0xff byte and the
    // literal's own closing NUL. Without a length the string would end at the first NUL and be a
    // valid script.
    EXPECT_EQ(truncated.err, "tiko: " + nul.string() +
                                 ": the script is not valid JSON: a NUL byte at offset 16; JSON "
                                 "text holds none\n");
    // 0xe9 is "é" in Latin-1, but in UTF-8 it opens a three-byte sequence, and the dot after it
    // cannot continue one.
    fs::path latin = Write("latin.json", "[{\"dump\": \"caf\xe9.json\"}]");
    RunResult notUtf8 = RunTiko(Common() + " --script " + latin.string());
    EXPECT_EQ(notUtf8.code, 2);
    EXPECT_NE(notUtf8.err.find("the script is not valid JSON"), std::string::npos) << notUtf8.err;
    fs::path huge = Write("huge.json", "[1e400]");
    RunResult overflow = RunTiko(Common() + " --script " + huge.string());
    EXPECT_EQ(overflow.code, 2);
    EXPECT_NE(overflow.err.find("not valid JSON"), std::string::npos) << overflow.err;

    RunResult scene = RunTiko(Common() + " --scene NoSuchScene");
    EXPECT_EQ(scene.code, 2);
    EXPECT_NE(scene.err.find("no scene 'NoSuchScene'"), std::string::npos) << scene.err;
}

// Folders named on the command line are checked before anything starts.
TEST_F(TikoTest, FolderOptionsThatNameNoFolderExitWithCodeTwo) {
    fs::path file = Write("a-file", "x");
    // Neither link leads anywhere: the target "nothing" is not created, and "loop" points to
    // itself. Both need their own message, since a plain existence check would report them alike
    // as absent.
    fs::create_symlink(dir / "nothing", dir / "dangling");
    fs::create_symlink(dir / "loop", dir / "loop");
    struct Case {
        std::string args;
        std::string message;
    };
    // A missing folder is refused for --assets, which has to hold something to read, but there is
    // no such row for --data-dir, because that one is created, as the end of the test shows.
    const Case cases[] = {
        {"--data-dir " + file.string(),
         "--data-dir: " + file.string() + " is a file, not a folder"},
        {"--data-dir /dev/null", "--data-dir: /dev/null is a device, not a folder"},
        {"--data-dir " + (dir / "dangling").string(),
         "--data-dir: " + (dir / "dangling").string() + " is a link to a file that does not exist"},
        {"--data-dir " + (dir / "loop").string(),
         "--data-dir: " + (dir / "loop").string() + " is a link that loops"},
        {"--data-dir " + (file / "below").string(),
         "--data-dir: cannot open " + (file / "below").string() + ": Not a directory"},
        {"--pictures-dir " + file.string(),
         "--pictures-dir: " + file.string() + " is a file, not a folder"},
        {"--assets " + file.string(), "--assets: " + file.string() + " is a file, not a folder"},
        {"--assets " + (dir / "nowhere").string(),
         "--assets: there is no folder " + (dir / "nowhere").string()},
    };
    for (const auto& c : cases) {
        // Common() is left out because it brings a --data-dir of its own, which would compete with
        // the one under test.
        RunResult r = RunTiko("--headless " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, "tiko: " + c.message + "\n") << c.args;
    }
    // A documents folder that does not exist yet is made; a pictures folder waits for a photo.
    fs::path out = dir / "out.json";
    // There is no quit step, and RunTiko waits for the program to end, so a headless run has to
    // finish by itself after the last step.
    fs::path script = Write("s.json", "[{\"frames\": 1}, {\"dump\": \"" + out.string() + "\"}]");
    RunResult r =
        RunTiko("--headless --data-dir " + (dir / "new" / "data").string() + " --pictures-dir " +
                (dir / "pictures").string() + " --script " + script.string());
    EXPECT_EQ(r.code, 0) << r.err;
    // Two levels were absent, "new" and "data", so creating just the last one would not be enough.
    EXPECT_TRUE(fs::is_directory(dir / "new" / "data"));
}

// Names that are no readable file, put where the game reads one at start.
struct Hostile {
    const char* kind;
    // Puts the bad name at the given path. The parent folder must exist and the path itself must
    // be free, since making a link or a pipe fails on a name already taken.
    std::function<void(const fs::path&)> make;
    // The reason File gives, with P for the path.
    std::string reason;
};

// A pipe blocks whoever opens it for reading until a writer comes, so the program must look at the
// type before opening, or the run would hang. The two /proc files pass a type check and fail
// later: pagemap reports size 0 yet keeps giving data, so the limit has to be enforced while
// reading, and mem opens but gives an I/O error at address 0. A failed ASSERT in the pipe's lambda
// leaves only that lambda.
std::vector<Hostile> HostileNames() {
    return {
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         "P is a folder, not a file"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "P is a device, not a file"},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "P is a pipe, not a file"},
        {"link loop", [](const fs::path& p) { fs::create_symlink(p, p); },
         "P is a link that loops"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); },
         "P is a link to a file that does not exist"},
        {"endless", [](const fs::path& p) { fs::create_symlink("/proc/self/pagemap", p); },
         "P is larger than the 4194304 bytes allowed"},
        {"unreadable", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); },
         "cannot read P: Input/output error"},
    };
}

// Fills the path into a reason from HostileNames. "P is a folder, not a file" is handled by the
// loop; "cannot read P: ..." has a colon after the P, so the loop passes it by and the second
// search replaces it.
std::string WithPath(std::string text, const fs::path& p) {
    // The npos test must come first, as compare throws on a position past the end. After a
    // replacement the search starts again and may meet a P within the path, such as
    // "PlayerPrefs.json"; the letter after it is not a space, so the loop ends.
    for (size_t at; (at = text.find('P')) != std::string::npos && text.compare(at, 2, "P ") == 0;)
        text.replace(at, 1, p.string());
    if (size_t at = text.find("read P:"); at != std::string::npos)
        text.replace(at + 5, 1, p.string());
    return text;
}

// Deletes links themselves and not what they point to, so /dev/zero and the /proc files are left
// alone. With the error code the call reports trouble without throwing, and a path that is absent
// counts as success.
void Remove(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

// Each reader that runs at start, handed each kind of name that is no readable file: one line
// saying so, and the game plays on (exit 0); the script, an option, exits 2 with the reason.
TEST_F(TikoTest, EveryReaderAtStartTakesNamesThatAreNoFilesInItsStride) {
    fs::path out = dir / "out.json";
    fs::path script = Write("s.json", "[{\"frames\": 2}, {\"dump\": \"" + out.string() + "\"}]");
    fs::path data = dir / "data";
    fs::path store = data / "PlayerPrefs.json";
    fs::path config = dir / "config";
    fs::path userDirs = config / "user-dirs.dirs";
    fs::create_directories(config);
    // Points the program at the test's own user-dirs.dirs, so the folder names of whoever runs the
    // tests play no part.
    const std::string env = "XDG_CONFIG_HOME=" + config.string() + " XDG_PICTURES_DIR=";
    for (const auto& h : HostileNames()) {
        // The store.
        Remove(data);
        fs::create_directories(data);
        h.make(store);
        // Earlier runs wrote the same dump; without removing it, the check that it exists would
        // pass on an old file.
        Remove(out);
        RunResult r = RunTiko(Common() + " --script " + script.string(), env);
        EXPECT_EQ(r.code, 0) << h.kind << r.err;
        std::string reason = WithPath(h.reason, store);
        // Three outcomes are expected. A store over the size limit is set aside under a new name,
        // whose ending varies and is therefore left off the line. A read error may pass, so that
        // store stays in place to be read again. For the other kinds the game starts with empty
        // settings.
        std::string line =
            std::string(h.kind) == "endless"
                ? "[error] The settings store " + store.string() + " cannot be read (" + reason +
                      "); it is kept as " + store.string() + ".unreadable-"
            : std::string(h.kind) == "unreadable"
                ? "[error] The settings store " + store.string() + " cannot be read now (" +
                      reason + "); it is left as it is, and read again before it is written"
                : "[error] The settings store cannot be read: " + reason +
                      "; the game starts with empty settings";
        EXPECT_NE(r.err.find(line), std::string::npos) << h.kind << "\n" << line << "\n" << r.err;
        EXPECT_TRUE(fs::exists(out)) << h.kind;

        // The user's folder names (the pictures folder).
        Remove(data);
        Remove(userDirs);
        h.make(userDirs);
        r = RunTiko(Common() + " --script " + script.string(), env);
        EXPECT_EQ(r.code, 0) << h.kind << r.err;
        // A few lines of names: its own, smaller limit.
        reason = WithPath(h.reason, userDirs);
        // HostileNames gives the store's limit of 4194304 bytes; this reader stops at 65536.
        // Reasons without that number stay as they are.
        if (size_t at = reason.find("4194304"); at != std::string::npos)
            reason.replace(at, 7, "65536");
        // The line is cut before the folder name, which depends on the machine.
        line = "[warning] The user's folders cannot be read: " + reason + "; pictures go to ";
        EXPECT_NE(r.err.find(line), std::string::npos) << h.kind << "\n" << line << "\n" << r.err;
        Remove(userDirs);

        // A saved picture of the current friend, read when the editor opens.
        Remove(data);
        const fs::path folder = data / "Friends" / "Friend_0001";
        fs::create_directories(folder);
        // Must follow the line that creates the friend's folder, as that also makes "data". The
        // store names Friend_0001 both in the order and as the current friend, which leads the
        // editor to the picture planted next.
        Write("data/PlayerPrefs.json", R"({"friends_order": {"string": "Friend_0001"},)"
                                       R"( "friends_current": {"string": "Friend_0001"}})");
        fs::path picture = folder / "Head_paint.png";
        h.make(picture);
        fs::path editorScript = Write("editor.json", "[{\"frames\": 60}, {\"quit\": true}]");
        r = RunTiko(Common() + " --scene EditCharacter_Velin --screen 270x480 --script " +
                        editorScript.string(),
                    env);
        EXPECT_EQ(r.code, 0) << h.kind << r.err;
        reason = WithPath(h.reason, picture);
        // Pictures have a larger limit, 17825792 bytes, which is 17 times 1048576.
        if (size_t at = reason.find("4194304"); at != std::string::npos)
            reason.replace(at, 7, "17825792");
        // A file that cannot be read whole makes the friend a damaged one, its files kept.
        const std::string kind = h.kind;
        // The condition groups as (endless or unreadable), then the choice. Those two fail in the
        // middle of reading and make the whole friend open blank; the other kinds cost just the
        // one picture, named by its full path.
        line = kind == "endless" || kind == "unreadable"
                   ? "[error] Couldn't restore friend Friend_0001 (Head_paint.png: " + reason +
                         "), it opens blank; its files are kept as *.damaged\n"
                   : "[error] Couldn't restore " + picture.string() + ": " + reason + "\n";
        EXPECT_NE(r.err.find(line), std::string::npos) << h.kind << "\n" << line << "\n" << r.err;
        Remove(data);

        // The script.
        fs::path bad = dir / "bad-script.json";
        Remove(bad);
        h.make(bad);
        r = RunTiko(Common() + " --script " + bad.string(), env);
        EXPECT_EQ(r.code, 2) << h.kind;
        // The whole output is compared, so not one log line may come before or after the refusal.
        EXPECT_EQ(r.err, "tiko: --script: " + WithPath(h.reason, bad) + "\n") << h.kind;
        Remove(bad);
    }
}

// The store with one mistyped entry and one integer beyond 64 bits, through a real start: the
// two entries read as their defaults with a line each, the saved face parts stay.
TEST_F(TikoTest, AMistypedStoreEntryCostsOnlyThatEntryAtStart) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "PlayerPrefs.json") << R"({"version": 1, "entries": {
        "num_faceparts": {"int": 2},
        "facepart0_name": {"string": "Eye_7"}, "facepart0_flipX": {"int": 1},
        "facepart1_name": {"string": "Mouth_3"}, "facepart1_flipX": {"int": "0"},
        "launchCount": {"int": 99999999999999999999}}})";
    fs::path out = dir / "out.json";
    fs::path script = Write("s.json", "[{\"frames\": 2}, {\"dump\": \"" + out.string() + "\"}]");
    RunResult r = RunTiko(Common() + " --script " + script.string());
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string store = (data / "PlayerPrefs.json").string();
    EXPECT_NE(r.err.find("[error] The settings store " + store +
                         ": the entry \"facepart1_flipX\" holds \"0\", not a whole number; it "
                         "reads as its default\n"),
              std::string::npos)
        << r.err;
    // 99999999999999999999 is above even the unsigned 64-bit maximum of 18446744073709551615, so
    // it is held as a floating-point number and appears in the message as 1e+20.
    EXPECT_NE(r.err.find("[error] The settings store " + store +
                         ": the entry \"launchCount\" holds 1e+20, out of range for its kind; it "
                         "reads as its default\n"),
              std::string::npos)
        << r.err;
    std::ifstream in(out);
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["store"]["facepart0_name"]["string"], "Eye_7");
    EXPECT_EQ(dump["store"]["facepart1_name"]["string"], "Mouth_3");
    EXPECT_EQ(dump["store"]["facepart0_flipX"]["int"], 1);
    EXPECT_EQ(dump["store"]["num_faceparts"]["int"], 2);
    // The mistyped entry has to be absent from the dump, not replaced by a stored 0; the default
    // is what a reader gets when the entry is not there.
    EXPECT_FALSE(dump["store"].contains("facepart1_flipX"));
}

}  // namespace
