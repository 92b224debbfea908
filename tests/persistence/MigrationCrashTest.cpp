// Kills the move of the one character of earlier versions into the gallery at every point it
// changes the disk (and at random ones when asked for more trials than there are points), and
// checks that what is left is the old layout whole or the new one whole, and that the next
// start ends with the new one. TIKO_CRASH_TRIALS sets the number of trials (2 by default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsFile.h"
#include "src/persistence/FriendGallery.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The files of the one old character. The same list seeds the data folder, is looked up in the
// friend's folder after the move, and must be gone from the data folder in the end.
const std::vector<std::string> kOldFiles = {"Head_paint.png", "Head_stamps.png", "Body_paint.png",
                                            "LegL_stamps.lzf", "Char_Faceparts.txt"};

// The content follows from the name alone, so a check can work it out again without a stored copy.
// A 14-letter name such as Head_paint.png gives 4096 + 14 * 97 = 5454 bytes, the first being 98.
// The i >> 8 term makes each block of 256 bytes differ from the one before, so a cut, shifted or
// repeated block shows.
std::vector<uint8_t> BytesOf(const std::string& name) {
    std::vector<uint8_t> bytes(4096 + name.size() * 97);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + name.size() * 7 + (i >> 8));
    return bytes;
}

// All of these but launchCount belong to the face parts: after the move they must be in the
// friend's Faceparts.json, while launchCount must still be in the store.
engine::PrefsFile::Entries OldEntries() {
    return {{"num_faceparts", 2},
            {"facepart0_name", std::string("Eye_7")},
            {"facepart0_pos", std::string("AAAAAD8AAIA/AADAPw==")},
            {"facepart0_flipX", 1},
            {"facepart1_name", std::string("Mouth_2")},
            {"facepart1_pos", std::string("AAAAAAAAAAAAAAAAAA==")},
            {"facepart1_flipX", 0},
            {"facepart2_name", std::string("Nose_1")},  // above the count: moved as it is
            {"launchCount", 4}};
}

void SeedOldLayout(const fs::path& data) {
    // Clears what an earlier trial left, the Friends folder included, so that every run goes
    // through the same steps from the same start.
    fs::remove_all(data);
    fs::create_directories(data);
    for (const std::string& f : kOldFiles)
        ASSERT_TRUE(engine::File::WriteAllBytes((data / f).string(), BytesOf(f)));
    ASSERT_TRUE(engine::File::WriteAllText((data / engine::PlayerPrefs::kFileName).string(),
                                           engine::PrefsFile::Write(OldEntries())));
}

bool SameBytes(const fs::path& p, const std::string& name) {
    std::vector<uint8_t> bytes;
    return engine::File::ReadAllBytes(p.string(), bytes) && bytes == BytesOf(name);
}

engine::PrefsFile::Entries Store(const fs::path& data) {
    std::string text;
    // A store that can't be read counts as empty, which fails both layout checks instead of
    // stopping the test.
    if (!engine::File::ReadAllText((data / engine::PlayerPrefs::kFileName).string(), text))
        return {};
    return engine::PrefsFile::Parse(text);
}

bool OldLayoutWhole(const fs::path& data) {
    for (const std::string& f : kOldFiles)
        if (!SameBytes(data / f, f)) return false;
    const auto store = Store(data);
    // The whole store must be equal, so a store that already names a friend is no longer the old
    // layout. A half-filled Friends folder beside it doesn't matter here.
    return store == OldEntries();
}

// Stops at the first thing that is wrong and puts it in why; on success why keeps its former text.
// Old files still lying in the data folder are accepted, since a kill can come before they are
// removed.
bool NewLayoutWhole(const fs::path& data, std::string* why) {
    const auto store = Store(data);
    auto text = [&](const char* key) {
        auto it = store.find(key);
        return it == store.end() ? std::string() : std::get<std::string>(it->second);
    };
    // The comma operator sets the reason first and then returns false.
    if (text(tiko::FriendGallery::kOrderKey) != "Friend_0001") return *why = "no order", false;
    if (store.count("num_faceparts") || store.count("facepart0_name"))
        return *why = "old entries left in the store", false;
    if (!store.count("launchCount")) return *why = "the store lost an entry", false;
    const fs::path friendFolder = data / "Friends" / "Friend_0001";
    for (const std::string& f : kOldFiles)
        if (!SameBytes(friendFolder / f, f)) return *why = f + " is not in the friend", false;
    std::string faceParts;
    if (!engine::File::ReadAllText((friendFolder / "Faceparts.json").string(), faceParts))
        return *why = "no face parts", false;
    engine::PrefsFile::Entries moved = engine::PrefsFile::Parse(faceParts);
    engine::PrefsFile::Entries expected = OldEntries();
    // Everything but launchCount must have moved, even facepart2_name, which lies above the count
    // of 2.
    expected.erase("launchCount");
    if (moved != expected) return *why = "the face parts changed", false;
    return true;
}

// Runs the gallery's start in a child that kills itself with SIGKILL at step `killAt` (never,
// when negative); returns the number of steps it went through when it was not killed.
int StartGame(const fs::path& data, int killAt) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        int steps = 0;
        // Counts from 0: with killAt 0 the process dies at its first step, and the last useful
        // value is the step count less one. With -1 the comparison never holds.
        auto step = [&] {
            if (steps++ == killAt) ::kill(::getpid(), SIGKILL);
        };
        engine::Application::persistentDataPath = data.string();
        // Set after the fork, so the hooks exist only in the child and the test's own file writes
        // don't count as steps.
        engine::AtomicFile::beforeRename = [&](const std::string&) { step(); };
        engine::AtomicFile::afterRename = [&](const std::string&) { step(); };
        tiko::FriendGallery::afterStep = [&](const std::string&) { step(); };
        // The order of a start: sweep temporary files, open the store, then let the gallery move
        // the old character, which needs the store's entries.
        engine::AtomicFile::SweepTemporaries(data.string());
        engine::PlayerPrefs::Open((data / engine::PlayerPrefs::kFileName).string());
        tiko::FriendGallery::Open();
        engine::PlayerPrefs::Save();
        // Only a child that got through every step writes its count. It leaves by _exit, so that
        // it doesn't flush output copied from the parent or run the parent's exit handlers.
        if (::write(pipeFds[1], &steps, sizeof steps) != sizeof steps) ::_exit(3);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int steps = -1;
    // Waits for the count or for the child's end. A killed child wrote nothing, so read returns 0
    // and the result is -1; this works only because the parent has closed its own write end.
    if (::read(pipeFds[0], &steps, sizeof steps) != sizeof steps) steps = -1;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return steps;
}

TEST(CrashWhileMovingTheOldCharacter, LeavesTheOldLayoutOrTheNewOneAndTheNextStartFinishes) {
    const char* env = std::getenv("TIKO_CRASH_TRIALS");
    const int trials = env ? std::max(1, std::atoi(env)) : 2;
    const tiko::test::ScratchFolder scratch("move");
    const fs::path data = scratch / "data";
    SeedOldLayout(data);
    // An undisturbed run first: it shows that the move works at all and tells how many steps there
    // are to kill at.
    const int steps = StartGame(data, -1);
    ASSERT_GT(steps, 3);
    std::string why;
    ASSERT_TRUE(NewLayoutWhole(data, &why)) << why;
    for (const std::string& f : kOldFiles) EXPECT_FALSE(fs::exists(data / f)) << f;

    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 random(20270102);
    int old = 0, moved = 0;
    // With few trials, the first and the last steps; with more, every step and then random ones.
    for (int trial = 0; trial < trials; ++trial) {
        // With 10 steps and 4 trials the kills come at steps 0, 9, 8 and 7; with 12 trials at 0 to
        // 9 and then at two random ones.
        const int killAt = trials < steps ? (trial == 0 ? 0 : steps - 1 - (trial - 1) % steps)
                           : trial < steps
                               ? trial
                               : std::uniform_int_distribution<int>(0, steps - 1)(random);
        SeedOldLayout(data);
        // Here -1 is the wanted result: the child died before it could report. A count would mean
        // that it ran to its end.
        EXPECT_EQ(StartGame(data, killAt), -1) << "step " << killAt << " was not reached";
        const bool wasOld = OldLayoutWhole(data);
        const bool isNew = NewLayoutWhole(data, &why);
        EXPECT_TRUE(wasOld || isNew) << "killed at step " << killAt << " of " << steps
                                     << ": neither layout is whole (" << why << ")";
        old += wasOld ? 1 : 0;
        moved += isNew ? 1 : 0;
        // The next start finishes what the crash left.
        EXPECT_EQ(StartGame(data, -1) >= 0, true);
        EXPECT_TRUE(NewLayoutWhole(data, &why)) << "after step " << killAt << ": " << why;
        // Checked only now, because the start after the crash has to clear away old files that the
        // kill left beside a whole new layout.
        for (const std::string& f : kOldFiles)
            EXPECT_FALSE(fs::exists(data / f)) << "after step " << killAt << ": " << f << " left";
        if (HasFailure()) break;
    }
    std::printf("move trials: %d over %d steps, left the old layout %d times, the new one %d\n",
                trials, steps, old, moved);
}

}  // namespace
