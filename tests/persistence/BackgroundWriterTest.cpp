/*
 * Submits jobs to the background file writer and checks what reaches the disk and the error log. A
 * job pairs a path with a function that makes the bytes later, so both tests call WaitIdle before
 * they look at any result. The first test watches the renames through a static hook, the second
 * counts log lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::BackgroundFileWriter;

TEST(BackgroundFileWriter, FilesAppearInTheOrderAskedWhateverTheirWork) {
    tiko::test::TestWorld world;
    std::mutex mutex;
    std::vector<std::string> renamed;
    engine::AtomicFile::beforeRename = [&](const std::string& temporary) {
        // The hook may run on another thread than the test, so the list is guarded.
        std::lock_guard lock(mutex);
        renamed.push_back(temporary);
    };
    // The first file takes longest to make; it must still be the first on the disk.
    const int delays[] = {60, 0, 30, 0, 10, 0};
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("file" + std::to_string(i) + ".bin");
        BackgroundFileWriter::Submit(
            (world.documents() / names.back()).string(), [i, d = delays[i]] {
                std::this_thread::sleep_for(std::chrono::milliseconds(d));
                return std::vector<uint8_t>(100 + i, static_cast<uint8_t>(i));
            });
    }
    BackgroundFileWriter::WaitIdle();
    // The hook holds references to the local mutex and list, so it is taken off before they go out
    // of scope, and after WaitIdle so that no rename is missed.
    engine::AtomicFile::beforeRename = nullptr;
    EXPECT_EQ(BackgroundFileWriter::pending(), 0);
    ASSERT_EQ(renamed.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(renamed[i].find(names[i]), std::string::npos) << renamed[i];
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(engine::File::ReadAllBytes((world.documents() / names[i]).string(), bytes));
        // Each file has its own length, 100 to 105 bytes, so swapped contents would show.
        EXPECT_EQ(bytes.size(), 100u + i);
    }
}

TEST(BackgroundFileWriter, AFileThatCannotBeMadeOrWrittenIsLoggedAndTheOldOneStays) {
    tiko::test::TestWorld world;
    const fs::path kept = world.documents() / "kept.png";
    ASSERT_TRUE(engine::File::WriteAllText(kept.string(), "old"));
    // An empty result means the file could not be made, and the writer must then leave the
    // existing one untouched.
    BackgroundFileWriter::Submit(kept.string(), [] { return std::vector<uint8_t>{}; });
    BackgroundFileWriter::Submit((world.documents() / "no-such-folder" / "x.png").string(), [] {
        return std::vector<uint8_t>{1, 2, 3};
    });
    BackgroundFileWriter::WaitIdle();
    std::string text;
    ASSERT_TRUE(engine::File::ReadAllText(kept.string(), text));
    EXPECT_EQ(text, "old");
    // One line for each, written on the main thread.
    int keptLines = 0, unwritable = 0;
    for (const auto& e : world.errors()) {
        keptLines += e.find("kept.png") != std::string::npos ? 1 : 0;
        unwritable += e.find("no-such-folder") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(keptLines, 1);
    EXPECT_EQ(unwritable, 1);
}

}  // namespace
