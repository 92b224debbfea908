/*
 * Checks that texts the game sends to the crash reporter end up in a file on the desktop. The test
 * points the data path at a temporary folder, installs the desktop host, makes the calls through
 * the Java bridge and compares the whole file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/DesktopCrashLog.h"
#include "desktop/InstallDesktopHost.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaObject.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

TEST(DesktopCrashLog, TextsForTheCrashReporterAreAppendedToTheDocumentsFolder) {
    const fs::path documents =
        fs::temp_directory_path() / ("tiko-crashlog-" + std::to_string(::getpid()));
    fs::remove_all(documents);
    fs::create_directories(documents);
    // Set before the host is installed and called, since the log's place follows from this path.
    engine::Application::persistentDataPath = documents.string();
    engine::Log::SetConsoleOutput(false);
    desktop::InstallDesktopHost();
    {
        engine::JavaClass bridgeClass("com.vumokesh.NativeBridge");
        engine::JavaObject bridge = bridgeClass.GetStatic<engine::JavaObject>("INSTANCE");
        bridge.Call("ToggleSettings", true);
        // Looked at before the first text is sent, so the file can only come from the calls below.
        EXPECT_FALSE(fs::exists(documents / "crash.log")) << "other calls write nothing";
        bridge.Call("SendDetailsToCrashLytics", std::string("ERROR!! Couldn't find dish material"));
        bridge.Call("SendDetailsToCrashLytics", std::string(""));
        bridge.Call("SendDetailsToCrashLytics",
                    std::string("Current scene: MenuScene\nTime spent in app: 3\n\n"));
    }
    std::ifstream in(documents / "crash.log");
    std::stringstream text;
    text << in.rdbuf();
    // The last text ends in two line ends of its own and none is added, while the first, sent
    // without one, is set apart from what follows.
    EXPECT_EQ(text.str(),
              "ERROR!! Couldn't find dish material\n\nCurrent scene: MenuScene\nTime spent in app: "
              "3\n\n");
    EXPECT_EQ(desktop::DesktopCrashLog::Path(), (documents / "crash.log").string());
    engine::Log::SetConsoleOutput(true);
    fs::remove_all(documents);
}

}  // namespace
