#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::File;
using engine::PlayerPrefs;

namespace {

// A fresh documents folder and the error lines logged while the test runs.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test binaries running side by side out of each
        // other's folders. An earlier run may have had the same id, so the folder is emptied
        // before use.
        dir = fs::temp_directory_path() /
              ("tiko-storage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        storePath = (dir / PlayerPrefs::kFileName).string();
        engine::Log::SetConsoleOutput(false);
        // The listener captures this fixture, so it must be removed in TearDown before the fixture
        // is destroyed.
        listener = engine::Log::AddListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error) errors.push_back(m);
            });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener);
        engine::Log::SetConsoleOutput(true);
        // The open store outlives the fixture; without this, one test's entries would still be
        // there in the next.
        PlayerPrefs::Close();
        // A hook left in place would run in later tests' writes, and one that captured the fixture
        // would then use a destroyed object.
        AtomicFile::beforeRename = nullptr;
        AtomicFile::afterRename = nullptr;
        fs::remove_all(dir);
    }
    // The result of the read is dropped, so a test that must tell a missing file from an empty one
    // has to ask File::Exists as well.
    std::string Read(const fs::path& p) {
        std::string text;
        File::ReadAllText(p.string(), text);
        return text;
    }
    // Lists names directly in the folder, subfolders and dot files included, so stray temporaries
    // show up. A directory iterator promises no order, hence the sort before lists are compared.
    std::vector<std::string> FilesInDir() {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string storePath;
    std::vector<std::string> errors;
    int listener = 0;
};

TEST_F(StorageTest, StoreRoundTripsAcrossARestart) {
    PlayerPrefs::Open(storePath);
    EXPECT_FALSE(PlayerPrefs::HasKey("launchCount"));
    EXPECT_EQ(PlayerPrefs::GetInt("launchCount", 7), 7);
    PlayerPrefs::SetInt("launchCount", 3);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    PlayerPrefs::SetInt("negative", -2147483647 - 1);
    // 0.1 has no exact binary form, and the check after reopening is for equality, so the file
    // must keep enough digits to give back the very same float.
    PlayerPrefs::SetFloat("volume", 0.1f);
    // JSON has no number for infinity, so this value needs a form of its own in the file.
    PlayerPrefs::SetFloat("huge", INFINITY);
    PlayerPrefs::SetString("facepart0_pos", "AAAAAAAAAAAAAAAAAA==");
    // Covers a two-byte UTF-8 character, plus quotes and a newline, which JSON must escape.
    PlayerPrefs::SetString("unicode", "B\xC3\xA4r \"quoted\"\n");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

    PlayerPrefs::Close();
    // A closed store knows no keys, so the values checked below can only have come from the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("launchCount"));
    PlayerPrefs::Open(storePath);
    EXPECT_EQ(PlayerPrefs::GetInt("launchCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("huge"), INFINITY);
    EXPECT_EQ(PlayerPrefs::GetString("facepart0_pos"), "AAAAAAAAAAAAAAAAAA==");
    EXPECT_EQ(PlayerPrefs::GetString("unicode"), "B\xC3\xA4r \"quoted\"\n");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // A key read as another kind than it holds gives the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("launchCount", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("volume", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("facepart0_pos", 5), 5);
    // Neither loading nor reading under the wrong kind may count as a change.
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_TRUE(errors.empty());
}

TEST_F(StorageTest, OnlyRealChangesNeedAWrite) {
    PlayerPrefs::Open(storePath);
    PlayerPrefs::SetInt("music_enabled", 1);
    PlayerPrefs::SaveIfChanged();
    EXPECT_TRUE(File::Exists(storePath));
    // Setting the value a key already holds is no change.
    PlayerPrefs::SetInt("music_enabled", 1);
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SaveIfChanged();
    // NaN is unequal even to itself, so a plain comparison of old and new value would call this a
    // change every time and cause needless writes.
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    PlayerPrefs::SetInt("music_enabled", 0);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    // The unsaved 0 is dropped along with the saved 1, and the emptied store must still be
    // written, or the old entry would come back on reopening.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SaveIfChanged();
    PlayerPrefs::Open(storePath);
    EXPECT_FALSE(PlayerPrefs::HasKey("music_enabled"));
}

TEST_F(StorageTest, StoreCutInHalfIsSetAsideAndTheGameStartsEmpty) {
    PlayerPrefs::Open(storePath);
    for (int i = 0; i < 20; ++i)
        PlayerPrefs::SetString("facepart" + std::to_string(i) + "_name",
                               "Eye_" + std::to_string(i));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    std::string whole = Read(storePath);
    // Half the length ends the text inside the entries, so it is no longer complete JSON.
    fs::resize_file(storePath, whole.size() / 2);

    PlayerPrefs::Open(storePath);
    EXPECT_FALSE(PlayerPrefs::HasKey("facepart0_name"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be read"), std::string::npos) << errors[0];
    auto names = FilesInDir();
    ASSERT_EQ(names.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(names[0].rfind("PlayerPrefs.json.unreadable-", 0), 0u) << names[0];
    // The set-aside copy holds the damaged bytes unchanged, so whatever was in them can still be
    // recovered.
    EXPECT_EQ(Read(dir / names[0]), whole.substr(0, whole.size() / 2));
    EXPECT_NE(errors[0].find(names[0]), std::string::npos) << errors[0];

    // The empty store works and is written again; the set-aside copy stays.
    PlayerPrefs::SetInt("launchCount", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Open(storePath);
    EXPECT_EQ(PlayerPrefs::GetInt("launchCount"), 1);
    EXPECT_EQ(FilesInDir().size(), 2u);
}

TEST_F(StorageTest, OtherUnreadableStoresAreSetAsideEachUnderItsOwnName) {
    const char* contents[] = {"", "[1, 2]", "{\"version\": 99, \"entries\": {}}",
                              "{\"version\": 1, \"entries\": [1]}", "{\"version\": 1}"};
    int n = 0;
    for (const char* text : contents) {
        ASSERT_TRUE(File::WriteAllText(storePath, text));
        errors.clear();
        PlayerPrefs::Open(storePath);
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
        EXPECT_EQ(errors.size(), 1u) << text;
        EXPECT_FALSE(File::Exists(storePath)) << text;
        EXPECT_EQ(FilesInDir().size(), static_cast<size_t>(++n)) << text;
    }
}

// Numbers the entries' kinds cannot hold are refused one by one; the rest of the store stays.
TEST_F(StorageTest, OutOfRangeEntriesReadAsTheirDefaultsWithALogLine) {
    // The ints lie just outside the range or far beyond it: 4294967297 is 2^32 + 1 and would turn
    // into 1 if cut to 32 bits, and -2147483649 is one below the smallest int. A float ends near
    // 3.4e38, so 1e300 and -1e39 do not fit either. The text "NaN" is a valid float entry.
    ASSERT_TRUE(File::WriteAllText(storePath, R"({"version": 1, "entries": {
        "huge": {"int": 18446744073709551615}, "wide": {"int": 4294967297},
        "low": {"int": -2147483649}, "big": {"float": 1e300}, "tiny": {"float": -1e39},
        "launchCount": {"int": 7}, "volume": {"float": 0.5}, "nan": {"float": "NaN"}}})"));
    PlayerPrefs::Open(storePath);
    EXPECT_EQ(PlayerPrefs::GetInt("huge", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("wide", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("low", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("big", 2.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny", 2.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("launchCount"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    ASSERT_EQ(errors.size(), 5u);
    for (const char* key : {"huge", "wide", "low", "big", "tiny"}) {
        bool named = false;
        // The key is looked for with its quotes, so that a short one such as low cannot match
        // inside another word of the message.
        for (const auto& e : errors)
            named |= e.find(std::string("\"") + key + "\"") != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    // Refusing single entries must not set the whole file aside.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{PlayerPrefs::kFileName});

    // A version that only wraps round to 1 is not version 1.
    ASSERT_TRUE(
        File::WriteAllText(storePath, R"({"version": 4294967297, "entries": {"a": {"int": 1}}})"));
    errors.clear();
    PlayerPrefs::Open(storePath);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_EQ(errors.size(), 1u);
    // The message has to show the number as it stands in the file, not the 1 left after cutting it
    // to 32 bits.
    EXPECT_NE(errors[0].find("format version 4294967297"), std::string::npos) << errors[0];
}

// One entry that does not read as its kind costs that entry alone: it reads as its default with
// one line naming it, and everything else is kept and written back whole.
TEST_F(StorageTest, AMistypedEntryReadsAsItsDefaultAndTheRestIsKept) {
    struct Case {
        const char* entry;
        const char* line;
    };
    const std::string prefix = "The settings store " + storePath + ": ";
    const Case cases[] = {
        {R"({"int": "0"})",
         R"(the entry "bad" holds "0", not a whole number; it reads as its default)"},
        {R"({"int": 99999999999999999999})",
         R"(the entry "bad" holds 1e+20, out of range for its kind; it reads as its default)"},
        {R"({"int": -99999999999999999999})",
         R"(the entry "bad" holds -1e+20, out of range for its kind; it reads as its default)"},
        {R"({"int": 1.5})",
         R"(the entry "bad" holds 1.5, not a whole number; it reads as its default)"},
        {R"({"int": true})",
         R"(the entry "bad" holds true, not a whole number; it reads as its default)"},
        {R"({"float": "0.5"})",
         R"(the entry "bad" holds "0.5", not a number; it reads as its default)"},
        {R"({"float": [1]})",
         R"(the entry "bad" holds [1], not a number; it reads as its default)"},
        {R"({"string": 7})", R"(the entry "bad" holds 7, not a text; it reads as its default)"},
        {R"({"string": null})",
         R"(the entry "bad" holds null, not a text; it reads as its default)"},
        {R"({"bool": true})",
         R"(the entry "bad" is of the unknown kind "bool"; it reads as its default)"},
        {R"(5)",
         R"(the entry "bad" is 5, not one of {"int": n}, {"float": x}, {"string": text}; it reads as its default)"},
        {R"({"int": 1, "float": 2})",
         R"(the entry "bad" is {"int":1,"float":2}, not one of {"int": n}, {"float": x}, {"string": text}; it reads as its default)"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(File::WriteAllText(
            storePath,
            std::string(R"({"version": 1, "entries": {"facepart0_name": {"string": "Eye_7"},
                "bad": )") +
                c.entry + R"(, "facepart0_flipX": {"int": 1}, "launchCount": {"int": 7}}})"));
        errors.clear();
        PlayerPrefs::Open(storePath);
        ASSERT_EQ(errors, std::vector<std::string>{prefix + c.line}) << c.entry;
        EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
        EXPECT_EQ(PlayerPrefs::GetInt("bad", 3), 3);
        EXPECT_EQ(PlayerPrefs::GetString("facepart0_name"), "Eye_7");
        EXPECT_EQ(PlayerPrefs::GetInt("facepart0_flipX"), 1);
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{PlayerPrefs::kFileName}) << c.entry;

        // The next save writes every other entry back.
        PlayerPrefs::SetInt("launchCount", 8);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        errors.clear();
        PlayerPrefs::Open(storePath);
        EXPECT_TRUE(errors.empty()) << c.entry;
        EXPECT_EQ(PlayerPrefs::GetString("facepart0_name"), "Eye_7");
        EXPECT_EQ(PlayerPrefs::GetInt("facepart0_flipX"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("launchCount"), 8);
        PlayerPrefs::Close();
    }
}

// Every kind of name that is no readable file, as a hostile or careless user leaves one in
// place of a file. Each read fails with one sentence naming the path, and nothing blocks (a
// pipe without a writer) or reads without end (/dev/zero, /proc).
TEST_F(StorageTest, NamesThatAreNoFilesAreRefusedWithTheReason) {
    const std::string p = (dir / "f.json").string();
    struct Case {
        std::function<void()> make;
        std::string reason;
        File::Problem problem;
    };
    const Case cases[] = {
        {[&] { fs::create_directories(p + "/inside"); }, p + " is a folder, not a file",
         File::Problem::NotAFile},
        {[&] { fs::create_symlink("/dev/zero", p); }, p + " is a device, not a file",
         File::Problem::NotAFile},
        {[&] { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, p + " is a pipe, not a file",
         File::Problem::NotAFile},
        {[&] { fs::create_symlink(p, p); }, p + " is a link that loops", File::Problem::NotAFile},
        {[&] { fs::create_symlink(p + ".gone", p); },
         p + " is a link to a file that does not exist", File::Problem::NotAFile},
        {[&] {}, "cannot open " + p + ": No such file or directory", File::Problem::Missing},
        // A regular file that reports no size and reads without end.
        {[&] { fs::create_symlink("/proc/self/pagemap", p); },
         p + " is larger than the 4194304 bytes allowed", File::Problem::TooLarge},
        {[&] { File::WriteAllText(p, std::string(File::kMaxTextBytes + 1, ' ')); },
         p + " is larger than the 4194304 bytes allowed", File::Problem::TooLarge},
        // A regular file whose reading fails (also for root, who passes every permission).
        {[&] { fs::create_symlink("/proc/self/mem", p); },
         "cannot read " + p + ": Input/output error", File::Problem::Unreadable},
    };
    for (const auto& c : cases) {
        fs::remove_all(p);
        c.make();
        std::string text = "old", reason;
        File::Problem problem = File::Problem::None;
        EXPECT_FALSE(File::ReadAllText(p, text, &reason, File::kMaxTextBytes, &problem));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(problem, c.problem) << c.reason;
        EXPECT_TRUE(text.empty()) << c.reason;
        std::vector<uint8_t> bytes{1};
        EXPECT_FALSE(File::ReadAllBytes(p, bytes, nullptr, File::kMaxTextBytes)) << c.reason;
        EXPECT_TRUE(bytes.empty()) << c.reason;
    }
    // Exactly the limit is still a file.
    fs::remove_all(p);
    ASSERT_TRUE(File::WriteAllText(p, std::string(1000, 'x')));
    std::string text;
    EXPECT_TRUE(File::ReadAllText(p, text, nullptr, 1000));
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_FALSE(File::ReadAllText(p, text, nullptr, 999));
}

// The store in place of its file: each gives one line, the game starts empty, and a store that
// could never be read is not waited for.
TEST_F(StorageTest, AStoreThatIsNoFileGivesOneLineAndTheGameStartsEmpty) {
    const std::string p = storePath;
    const std::string empty = "; the game starts with empty settings";
    struct Case {
        std::function<void()> make;
        std::string line;
    };
    const Case cases[] = {
        {[&] { fs::create_directories(p + "/inside"); },
         "The settings store cannot be read: " + p + " is a folder, not a file" + empty},
        {[&] { fs::create_symlink("/dev/zero", p); },
         "The settings store cannot be read: " + p + " is a device, not a file" + empty},
        {[&] { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "The settings store cannot be read: " + p + " is a pipe, not a file" + empty},
        {[&] { fs::create_symlink(p, p); },
         "The settings store cannot be read: " + p + " is a link that loops" + empty},
        {[&] { fs::create_symlink(p + ".gone", p); },
         "The settings store cannot be read: " + p + " is a link to a file that does not exist" +
             empty},
        {[&] { fs::create_symlink("/proc/self/pagemap", p); },
         "The settings store " + p + " cannot be read (" + p +
             " is larger than the 4194304 bytes allowed); it is kept as " + p + ".unreadable-"},
        {[&] { fs::create_symlink("/proc/self/mem", p); },
         "The settings store " + p + " cannot be read now (cannot read " + p +
             ": Input/output error); it is left as it is, and read again before it is written"},
    };
    for (const auto& c : cases) {
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        c.make();
        errors.clear();
        PlayerPrefs::Open(p);
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].substr(0, c.line.size()), c.line);
        EXPECT_FALSE(PlayerPrefs::HasKey("launchCount"));
        PlayerPrefs::SetInt("launchCount", 1);
        // A link is replaced by the store; a folder stays and the write fails with its reason.
        std::error_code ec;
        bool folder = fs::is_directory(p, ec);
        bool io = c.line.find("cannot be read now") != std::string::npos;
        EXPECT_EQ(PlayerPrefs::Save(), !folder && !io) << c.line;
        if (!folder && !io) {
            PlayerPrefs::Close();
            PlayerPrefs::Open(p);
            EXPECT_EQ(PlayerPrefs::GetInt("launchCount"), 1) << c.line;
        }
        PlayerPrefs::Close();
    }
}

// A store that cannot be opened at the moment (here: no file descriptors left) is not a bad
// store: it stays where it is, and the first write reads it again and keeps its entries.
TEST_F(StorageTest, AStoreThatCannotBeReadForNowIsNeitherSetAsideNorOverwritten) {
    PlayerPrefs::Open(storePath);
    PlayerPrefs::SetInt("launchCount", 41);
    PlayerPrefs::SetString("facepart0_name", "Eye_7");
    PlayerPrefs::SetString("gone", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    const std::string before = Read(storePath);

    // The same failure once with descriptors to spare: a sanitizer build checks each dynamic
    // type once and needs descriptors for that.
    std::string unused, reason;
    EXPECT_FALSE(File::ReadAllText((dir / "missing.json").string(), unused, &reason));
    engine::Log::Error(reason);
    errors.clear();

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> held;
    rlimit tight = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Opens descriptors until the system refuses, which leaves none for the store to open its file
    // with.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
    PlayerPrefs::Open(storePath);
    // No assertion stands between filling the descriptors and restoring the limit: a failed ASSERT
    // returns at once and would leave the following tests without descriptors.
    for (int fd : held) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be read now"), std::string::npos) << errors[0];
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{PlayerPrefs::kFileName});
    EXPECT_EQ(Read(storePath), before);

    // This run's changes go over the file's entries; its deletions hold.
    PlayerPrefs::SetInt("launchCount", 42);
    // The key was never loaded in this run, so the store has to remember the deletion itself and
    // apply it when the file's entries are read in.
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SaveIfChanged();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    // The file's entries are back in memory after the save, without reopening.
    EXPECT_EQ(PlayerPrefs::GetString("facepart0_name"), "Eye_7");
    PlayerPrefs::Open(storePath);
    EXPECT_EQ(PlayerPrefs::GetInt("launchCount"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("facepart0_name"), "Eye_7");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
}

// A process killed in the middle of a write leaves its temporary; the next start removes it,
// but never the temporary of a write still at work in another process.
TEST_F(StorageTest, LeftoverTemporariesAreSweptAndLiveOnesKept) {
    std::string path = (dir / "Head_paint.png").string();
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) {
        // Leaving with _exit skips the fixture's TearDown and the exit handlers in the child,
        // which would otherwise delete the folder the parent is still using.
        AtomicFile::beforeRename = [](const std::string&) { ::_exit(42); };
        AtomicFile::WriteText(path, "new");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(dead, &status, 0);
    ASSERT_EQ(FilesInDir().size(), 1u);

    int pipeFds[2];
    // The pipe holds the second child just before its rename, so its temporary exists while its
    // writer is still alive.
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::close(pipeFds[1]);
        AtomicFile::beforeRename = [&](const std::string&) {
            char c;
            ssize_t n = ::read(pipeFds[0], &c, 1);  // waits until the parent has swept
            (void)n;
        };
        ::_exit(AtomicFile::WriteText((dir / "Body_paint.png").string(), "body") ? 0 : 1);
    }
    ::close(pipeFds[0]);
    while (FilesInDir().size() < 2) ::usleep(1000);

    // The loop above has waited for the second temporary, so the sweep meets two files and must
    // remove exactly one, that of the dead child.
    EXPECT_EQ(AtomicFile::SweepTemporaries(dir.string()), 1);
    auto names = FilesInDir();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("Body_paint.png.tmp-"), std::string::npos) << names[0];
    // One byte lets the child go on to its rename; had the sweep taken its temporary, the write
    // would fail and the child would exit with 1.
    ASSERT_EQ(::write(pipeFds[1], "g", 1), 1);
    ::close(pipeFds[1]);
    ::waitpid(live, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"Body_paint.png"});
    EXPECT_EQ(AtomicFile::SweepTemporaries(dir.string()), 0);
}

// After a restart the process id comes round again: temporaries of an earlier run under this
// process's id must not make a write fail with "File exists".
TEST_F(StorageTest, LeftoversOfAnEarlierRunUnderTheSameProcessIdDoNotBlockWrites) {
    // A whole range of trailing numbers is occupied, so the test does not depend on which one the
    // next write would use.
    for (int n = 0; n < 64; ++n)
        File::WriteAllText((dir / (".PlayerPrefs.json.tmp-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(n)))
                               .string(),
                           "old");
    PlayerPrefs::Open(storePath);
    PlayerPrefs::SetInt("launchCount", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The flush of the folder after the rename is what makes the new name survive a power cut;
// its failure (here the folder has gone) is a failed write.
TEST_F(StorageTest, AFailedFlushOfTheFolderIsAFailedWrite) {
    // A subfolder is used because the hook moves it away, while the test's own folder must stay
    // for TearDown.
    fs::create_directories(dir / "docs");
    std::string path = (dir / "docs" / "Char_Faceparts.txt").string();
    AtomicFile::afterRename = [this](const std::string&) {
        fs::rename(dir / "docs", dir / "moved");
    };
    std::string error;
    EXPECT_FALSE(AtomicFile::WriteText(path, "x", &error));
    AtomicFile::afterRename = nullptr;
    EXPECT_NE(error.find("cannot flush the folder"), std::string::npos) << error;
    // A failed write does not mean the old state is kept: the rename had already happened, so the
    // new content is in place, only not known to be flushed.
    EXPECT_EQ(Read(dir / "moved" / "Char_Faceparts.txt"), "x");
}

TEST_F(StorageTest, AtomicWriteInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    std::string path = (dir / "Head_paint.png").string();
    // Old and new content differ in both length and byte value, so a truncated or mixed file would
    // be noticed.
    std::vector<uint8_t> oldBytes(100000, 0xAB);
    ASSERT_TRUE(File::WriteAllBytes(path, oldBytes));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies with the new file complete but not yet in place.
        AtomicFile::beforeRename = [](const std::string&) { ::_exit(42); };
        std::vector<uint8_t> newBytes(200000, 0xCD);
        AtomicFile::WriteBytes(path, newBytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 42 proves the child died in the hook; 0 would mean the write ran past it.
    ASSERT_EQ(WEXITSTATUS(status), 42);

    std::vector<uint8_t> now;
    ASSERT_TRUE(File::ReadAllBytes(path, now));
    EXPECT_EQ(now, oldBytes);

    // A write that completes replaces it.
    std::vector<uint8_t> newBytes(3, 1);
    // The new content is far shorter than the old, so any remaining tail of the old file would
    // show.
    ASSERT_TRUE(File::WriteAllBytes(path, newBytes));
    ASSERT_TRUE(File::ReadAllBytes(path, now));
    EXPECT_EQ(now, newBytes);
}

TEST_F(StorageTest, FailedWritesSayWhyAndLeaveNothingBehind) {
    std::string error;
    EXPECT_FALSE(AtomicFile::WriteText((dir / "missing" / "x.txt").string(), "x", &error));
    EXPECT_NE(error.find("missing/x.txt"), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
    // A folder in the way of the target: the rename fails and the temporary is removed.
    fs::create_directories(dir / "Char_Faceparts.txt" / "inside");
    EXPECT_FALSE(AtomicFile::WriteText((dir / "Char_Faceparts.txt").string(), "x", &error));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"Char_Faceparts.txt"});
    // Each failed write logs one line, besides filling the caller's error text.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(StorageTest, AppendAddsToTheEndAndDeleteRemoves) {
    std::string path = (dir / "Char_Faceparts.txt").string();
    // Deleting a file that is not there counts as success.
    EXPECT_TRUE(File::Delete(path));
    // The first append creates the file.
    EXPECT_TRUE(File::AppendAllText(path, "first\n"));
    EXPECT_TRUE(File::AppendAllText(path, "second\n"));
    EXPECT_EQ(Read(path), "first\nsecond\n");
    EXPECT_TRUE(File::Delete(path));
    EXPECT_FALSE(File::Exists(path));
    EXPECT_EQ(File::Combine("/a/b/", "c.png"), "/a/b/c.png");
    EXPECT_EQ(File::Combine("/a/b", "c.png"), "/a/b/c.png");
}

TEST_F(StorageTest, AFailingWriteIsNotRetriedEveryFrame) {
    // Opened before the folder is put in the way, so that only the writes run into it.
    PlayerPrefs::Open(storePath);
    // A folder where the file should be: every write of the store fails.
    fs::create_directories(dir / PlayerPrefs::kFileName / "in-the-way");
    PlayerPrefs::SetInt("a", 1);
    // Five frames give one attempt and one log line, while the change stays marked as unsaved.
    for (int frame = 0; frame < 5; ++frame) PlayerPrefs::SaveIfChanged();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_FALSE(PlayerPrefs::Save());
    fs::remove_all(dir / PlayerPrefs::kFileName);
    // The value has to differ from before, since setting 1 again would be no change and give no
    // reason for a new attempt.
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SaveIfChanged();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    PlayerPrefs::Open(storePath);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

}  // namespace
