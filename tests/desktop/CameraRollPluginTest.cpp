/*
 * Runs the desktop camera-roll plug-in the way the game does, through Java-style calls on the
 * bridge, with real files in a temporary folder. A save goes from JavaObject::Call through the
 * host to the plug-in, and the answer comes back as a message to a game object during a later
 * frame. The tests then compare the answer, the files on disk and the logged errors. The picture
 * folder, the host and the log listener belong to the fixture, which sets them up and takes them
 * down around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/CameraRollPlugin.h"
#include "desktop/DesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/android/JavaClass.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/storage/File.h"

namespace {

namespace fs = std::filesystem;
using desktop::CameraRollPlugin;
using engine::JavaClass;
using engine::JavaObject;

// Stands in for the bridge's native object: keeps the answers the plug-in sends it.
class AnswerLog : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<std::string> answers;
    // The prefix tells the two callbacks apart, so an answer sent to the wrong one fails the
    // comparison.
    void Saved(const std::string& json) { answers.push_back("save " + json); }
    void Loaded(const std::string& json) { answers.push_back("load " + json); }
};

// The names here are the message names the plug-in sends; the C++ method names are free.
ENGINE_MESSAGE_TABLE(AnswerLog, engine::Behaviour,
                     {"DidSaveImageToCameraRollCallback", &AnswerLog::Saved},
                     {"DidLoadImageFromCameraRollCallback", &AnswerLog::Loaded})

const std::vector<uint8_t> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 'I', 'H', 'D', 'R'};

class CameraRollPluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears the engine's global state first, since the paths, objects and listener set below
        // are part of it or depend on it.
        engine::ResetStatics();
        // The process id keeps test processes running side by side out of each other's folders.
        // The removal that follows clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("tiko-pictures-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Only the root is created, not "Pictures": making that folder is up to the plug-in.
        engine::Application::picturesPath = (root / "Pictures").string();
        host = std::make_shared<desktop::DesktopHost>();
        plugin = std::make_shared<CameraRollPlugin>();
        // Java class lookups go by name, so the plug-in must be registered under the same name
        // that the tests pass to JavaClass.
        host->SetPlugin(CameraRollPlugin::kClassName, plugin);
        engine::AndroidBridge::SetHost(host);
        log = engine::GameObject::Create("VumoCameraNative")->AddComponent<AnswerLog>();
        engine::Log::SetConsoleOutput(false);
        listener = engine::Log::AddListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                // Guards the error list, so that the listener may be called on another thread
                // while the test reads it.
                std::lock_guard lock(mutex);
                if (t == engine::LogType::Error) errors.push_back(m);
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must go before the fixture does.
        engine::Log::RemoveListener(listener);
        engine::Log::SetConsoleOutput(true);
        engine::AndroidBridge::SetHost(nullptr);
        engine::ResetStatics();
        fs::remove_all(root);
    }

    // The call the camera-roll bridge makes, then the answer it gets.
    std::string Save(const std::vector<uint8_t>& png, const std::string& album) {
        {
            // The Java objects live in a block of their own, so their handles are released before
            // the answer is fetched.
            JavaClass cls(CameraRollPlugin::kClassName);
            JavaClass player(engine::AndroidBridge::kPlayerClass);
            JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
            JavaObject bridge = cls.CallStatic<JavaObject>("getInstance", activity);
            bridge.Call("saveImageToCameraRoll", activity, png, album);
        }
        return LastAnswer();
    }
    // The order matters: the plug-in is flushed first, then a frame runs in which the answer can
    // be delivered, and only then is the log read. Gives "" when no answer has come so far.
    std::string LastAnswer() {
        plugin->Flush();
        engine::PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
        return log->answers.empty() ? "" : log->answers.back();
    }
    std::vector<std::string> Tree() const {
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(root))
            names.push_back(fs::relative(e.path(), root).string());
        // Directory iteration has no fixed order, so two listings can be compared only once
        // sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns a copy, so the caller can go through it without holding the lock.
    std::vector<std::string> Errors() {
        std::lock_guard lock(mutex);
        return errors;
    }

    fs::path root;
    std::shared_ptr<desktop::DesktopHost> host;
    std::shared_ptr<CameraRollPlugin> plugin;
    AnswerLog* log = nullptr;
    std::mutex mutex;
    std::vector<std::string> errors;
    int listener = 0;
};

TEST(CameraRollPhotoName, DateAndTimeThenACountForPhotosOfTheSameSecond) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 11 is December. Day, hour, minute
    // and second are single digits to show the padding with zeros.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 4;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // A count of 1 leaves no trace in the name; from 2 on it follows the time after a space.
    EXPECT_EQ(CameraRollPlugin::PhotoName(t, 1), "2026-12-04 09.05.07.png");
    EXPECT_EQ(CameraRollPlugin::PhotoName(t, 2), "2026-12-04 09.05.07 2.png");
    EXPECT_EQ(CameraRollPlugin::PhotoName(t, 13), "2026-12-04 09.05.07 13.png");
}

TEST_F(CameraRollPluginTest, APhotoGoesIntoTheAlbumBesideEarlierOnesAndNeverOverThem) {
    // Earlier photos under every name of the next seconds: the new one must take a name of its own.
    const fs::path album = root / "Pictures" / "Vumo Tiko";
    fs::create_directories(album);
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> earlier;
    // Takes the plain names of this second and the next four, so a save within that span can't use
    // its first choice.
    for (int s = 0; s < 5; ++s) {
        std::time_t at = now + s;
        std::tm local{};
        localtime_r(&at, &local);
        earlier.push_back(album / CameraRollPlugin::PhotoName(local, 1));
        ASSERT_TRUE(
            engine::File::WriteAllText(earlier.back().string(), "earlier " + std::to_string(s)));
    }

    // Two saves in a row will mostly fall into the same second, so the second one has to avoid the
    // first one's name as well as the earlier photo's.
    EXPECT_EQ(Save(kPng, "Vumo Tiko"), R"(save {"status":"Success"})");
    EXPECT_EQ(Save(kPng, "Vumo Tiko"), R"(save {"status":"Success"})");

    for (size_t s = 0; s < earlier.size(); ++s) {
        std::string text;
        EXPECT_TRUE(engine::File::ReadAllText(earlier[s].string(), text));
        EXPECT_EQ(text, "earlier " + std::to_string(s));
    }
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(album)) names.push_back(e.path().filename().string());
    // Five earlier photos and two new ones make seven. Fewer means one was overwritten, more means
    // something else was left in the album.
    ASSERT_EQ(names.size(), earlier.size() + 2)
        << "a photo replaced another, or temporaries stayed";
    int added = 0;
    for (auto& e : fs::directory_iterator(album)) {
        // What is not among the earlier paths must be a new photo, and must hold the saved bytes
        // unchanged.
        if (std::find(earlier.begin(), earlier.end(), e.path()) != earlier.end()) continue;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(engine::File::ReadAllBytes(e.path().string(), bytes));
        EXPECT_EQ(bytes, kPng) << e.path();
        ++added;
    }
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CameraRollPluginTest, WhatCannotBeStoredIsAnsweredFailedAndLogged) {
    // One row for each reason to refuse: four album names that are empty or would lead out of a
    // plain subfolder, data without the PNG signature, and a folder that can't be made.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string album;
        bool picturesIsAFile;
        const char* logged;
    } cases[] = {
        {"NoAlbumName", kPng, "", false, "refused the album name"},
        {"ParentFolder", kPng, "..", false, "refused the album name"},
        {"ThisFolder", kPng, ".", false, "refused the album name"},
        {"PathInTheName", kPng, "../../etc", false, "refused the album name"},
        {"NotAPng", {'G', 'I', 'F', '8', '9', 'a'}, "Vumo Tiko", false, "is not a PNG"},
        {"UnwritableFolder", kPng, "Vumo Tiko", true, "couldn't make the album folder"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty root, so a file left by one can't hide or cause a failure
        // in the next.
        fs::remove_all(root);
        fs::create_directories(root);
        if (c.picturesIsAFile) {
            // A plain file where the folder should be makes creating the album fail even for a
            // superuser, whom permission bits would not stop.
            ASSERT_TRUE(engine::File::WriteAllText((root / "Pictures").string(), "a file"));
        }
        // Taken after the blocking file is written, so that file counts as there before.
        const std::vector<std::string> before = Tree();
        {
            std::lock_guard lock(mutex);
            errors.clear();
        }
        EXPECT_EQ(Save(c.bytes, c.album), R"(save {"status":"Failed"})") << c.name;
        EXPECT_EQ(Tree(), before) << c.name << ": something was written";
        std::vector<std::string> logged = Errors();
        // Exactly one error for each refusal; ASSERT because the next line reads the first entry.
        ASSERT_EQ(logged.size(), 1u) << c.name;
        EXPECT_NE(logged[0].find(c.logged), std::string::npos) << c.name << ": " << logged[0];
    }
}

TEST_F(CameraRollPluginTest, ThereIsNoLibraryToPickFrom) {
    {
        JavaClass cls(CameraRollPlugin::kClassName);
        JavaClass player(engine::AndroidBridge::kPlayerClass);
        JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
        JavaObject bridge = cls.CallStatic<JavaObject>("getInstance", activity);
        // Answered with "Cancelled" and an empty payload. The two calls after it are accepted too,
        // and send no answer that would replace this one as the last.
        bridge.Call("openPhotoLibrary", activity);
        bridge.Call("goToSettings");
        bridge.Call("onApplicationPause", true);
        // What the Android plug-in does not have fails as a missing Java method would.
        EXPECT_THROW(bridge.Call("deleteAllPhotos", activity), engine::HostException);
        // The method exists, but the album and the bytes are swapped; arguments of the wrong types
        // must fail just as an unknown name does.
        EXPECT_THROW(bridge.Call("saveImageToCameraRoll", activity, "Vumo Tiko", kPng),
                     engine::HostException);
    }
    EXPECT_EQ(LastAnswer(), R"(load {"status":"Cancelled","payload":""})");
    // Counted after the block above has closed, so a handle still alive now would be a leak, also
    // on the paths that threw.
    EXPECT_EQ(host->LiveHandles(), 0u);
}

}  // namespace
