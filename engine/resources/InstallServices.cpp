#include "engine/resources/InstallServices.h"

#include <algorithm>
#include <filesystem>

#include "engine/android/AndroidBridge.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerLoop.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/StateDump.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"

namespace engine {
namespace {

nlohmann::json DocumentsSection() {
    // What the game has asked to write is part of its state, whether or not the writer is done.
    BackgroundFileWriter::WaitIdle();
    nlohmann::json files = nlohmann::json::array();
    std::error_code ec;
    std::vector<std::pair<std::string, uintmax_t>> found;
    for (auto it =
             std::filesystem::recursive_directory_iterator(Application::persistentDataPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name =
            std::filesystem::relative(it->path(), Application::persistentDataPath, ec).string();
        found.emplace_back(name, it->file_size(ec));
    }
    std::sort(found.begin(), found.end());
    for (auto& [name, size] : found) files.push_back({{"name", name}, {"size", size}});
    return files;
}

}  // namespace

void InstallServices() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    RegisterEngineLoaders();
    AndroidBridge::InstallMessagePump();
    WebRequest::InstallPolling();

    Runtime::AddStartHook([](const LaunchOptions&, std::string&) {
        // Before anything writes: the leftovers of a run killed in the middle of a write.
        AtomicFile::SweepTemporaries(Application::persistentDataPath);
        PlayerPrefs::OpenDocumentsStore();
        AudioSystem::Start();  // never fatal: without an output the game is silent
        return true;
    });
    // After everything else at the end of the frame, so changes made by other hooks count.
    PlayerLoop::AddHook(
        FramePhase::AfterFrame, [] { PlayerPrefs::SaveInBackground(); }, 1000);
    Application::AddPauseListener([](bool paused) {
        if (paused) PlayerPrefs::Save();
    });
    Runtime::AddShutdownHook([] {
        PlayerPrefs::Save();
        WebRequest::AbandonAll();
        AudioSystem::Shutdown();
    });

    StateDump::AddSection("store", [] { return nlohmann::json(PlayerPrefs::ToJson()); });
    StateDump::AddSection("documents", &DocumentsSection);
    StateDump::AddSection("hostCalls", [] { return nlohmann::json(AndroidBridge::History()); });
}

}  // namespace engine
