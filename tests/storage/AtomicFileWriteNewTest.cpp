/*
 * Tests that AtomicFile::WriteNew creates a whole file and never replaces one already there, first
 * from one thread and then with eight racing for the same name. The fixture gives each test an
 * empty folder and collects logged errors, so the tests can also check that no temporary file
 * stays behind and that a refusal is not logged.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/File.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

// Writing a file that must not replace another (a photo under a name of its own).
class WriteNew : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tiko-writenew-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Log::SetConsoleOutput(false);
        listener = engine::Log::AddListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error) errors.push_back(m);
            });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        engine::Log::RemoveListener(listener);
        engine::Log::SetConsoleOutput(true);
        fs::remove_all(dir);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Read(const fs::path& p) {
        std::string text;
        engine::File::ReadAllText(p.string(), text);
        return text;
    }

    fs::path dir;
    std::vector<std::string> errors;
    int listener = 0;
};

TEST_F(WriteNew, MakesTheFileWholeAndRefusesATakenName) {
    const fs::path photo = dir / "2026-12-24 15.04.05.png";
    std::string error;
    // Starts as true so that the check below proves a successful write sets it to false.
    bool taken = true;
    ASSERT_TRUE(AtomicFile::WriteNew(photo.string(), "first", 5, &error, &taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(Read(photo), "first");

    EXPECT_FALSE(AtomicFile::WriteNew(photo.string(), "second", 6, &error, &taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(Read(photo), "first");
    EXPECT_TRUE(errors.empty()) << "a taken name is the caller's to handle, not an error";
    EXPECT_EQ(Names(), std::vector<std::string>{"2026-12-24 15.04.05.png"}) << "temporaries left";

    // A folder that is not there: a failure with its reason, nothing taken, and nothing logged
    // (the caller reports it, from its own thread).
    error.clear();
    EXPECT_FALSE(AtomicFile::WriteNew((dir / "gone" / "x.png").string(), "x", 1, &error, &taken));
    EXPECT_FALSE(taken);
    EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;
    EXPECT_TRUE(errors.empty());
}

TEST_F(WriteNew, OfWritersRacingForOneNameExactlyOneWins) {
    const fs::path photo = dir / "photo.png";
    constexpr int kWriters = 8;
    // Ints rather than bools: vector<bool> packs its elements into shared bytes, and threads
    // writing neighbouring ones would race.
    std::vector<int> won(kWriters, 0), refused(kWriters, 0);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        // `i` is captured by value because the loop goes on changing it while the threads run.
        writers.emplace_back([&, i] {
            // A letter of its own for each writer, repeated 4096 times, makes a mixed or partial
            // file visible.
            const std::string text(4096, static_cast<char>('a' + i));
            bool taken = false;
            won[i] =
                AtomicFile::WriteNew(photo.string(), text.data(), text.size(), nullptr, &taken);
            refused[i] = taken;
        });
    }
    for (auto& t : writers) t.join();
    int winners = 0, winner = -1;
    for (int i = 0; i < kWriters; ++i) {
        winners += won[i];
        if (won[i]) winner = i;
        // A writer must either win or be told the name is taken; both or neither is a failure.
        EXPECT_NE(won[i], refused[i]) << "writer " << i;
    }
    ASSERT_EQ(winners, 1);
    EXPECT_EQ(Read(photo), std::string(4096, static_cast<char>('a' + winner)));
    EXPECT_EQ(Names(), std::vector<std::string>{"photo.png"});
}

}  // namespace
