#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime/Backend.h"
#include "engine/runtime/LaunchOptions.h"

namespace engine {

// The main loop of the program: picks the backend, opens the first scene, runs frames and the
// script, and shuts down in order.
class Runtime {
  public:
    using BackendFactory = std::function<std::unique_ptr<Backend>(const LaunchOptions&)>;
    // Called once the options are known and before the first scene opens (device facts,
    // storage, audio). A false return stops start-up with the message.
    using StartHook = std::function<bool(const LaunchOptions&, std::string& error)>;

    // The windowed backend comes from the graphics layer; without one, runs are headless.
    static void SetWindowedBackendFactory(BackendFactory factory);
    static void SetHeadlessBackendFactory(BackendFactory factory);
    static void AddStartHook(StartHook hook);
    static void AddShutdownHook(std::function<void()> hook);
    // The script that --demo plays (and a headless run without a script).
    static void SetDemoScript(nlohmann::json script);
    static void SetDefaultScene(std::string name);

    // Returns the process exit code: 0 done, 1 failed while running, 2 bad input.
    static int Run(const LaunchOptions& options);
    // The frame time used by the current run.
    static float FrameTime();
    // Blocks of a megabyte and more come from the system and go back to it when freed (Run
    // does it first; benchmarks of the game's frames do it too, to measure the same process).
    static void KeepLargeBlocksOffTheHeap();
};

}  // namespace engine
