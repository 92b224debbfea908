#include "engine/runtime/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/File.h"
#include "engine/storage/UserFolders.h"

namespace engine {
namespace {

struct RuntimeState {
    Runtime::BackendFactory windowed;
    Runtime::BackendFactory headless;
    std::vector<Runtime::StartHook> startHooks;
    std::vector<std::function<void()>> shutdownHooks;
    // Played when no script is given and the run is a demo or headless, so a plain headless run
    // ends by itself.
    nlohmann::json demo = nlohmann::json::array({{{"wait", 3.0}}, {{"quit", true}}});
    std::string defaultScene = "Empty";
    float frameTime = 1.0f / 60.0f;
};

// A function-local static is built on first use, so hooks and factories can be registered at any
// point before Run, even from other static initializers.
RuntimeState& State() {
    static RuntimeState s;
    return s;
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/me and no XDG_DATA_HOME the result is
// /home/me/.local/share/vumo-tiko.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base = xdg && *xdg ? std::filesystem::path(xdg)
                                             : std::filesystem::path(HomeDir()) / ".local/share";
    return (base / "vumo-tiko").string();
}

std::string DefaultPicturesDir() {
    return UserFolders::Pictures();
}

// Searches from the location of the executable, so the result does not depend on the working
// directory unless no candidate exists. Then it is the relative path "assets". The order matters:
// the first folder that exists wins.
std::string DefaultAssetsDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // build/app/tiko -> build/assets
        auto candidate = exe.parent_path().parent_path() / "assets";
        if (std::filesystem::exists(candidate)) return candidate.string();
        candidate = exe.parent_path() / "assets";
        if (std::filesystem::exists(candidate)) return candidate.string();
        // Installed: <prefix>/bin/tiko -> <prefix>/share/vumo-tiko/assets
        candidate = exe.parent_path().parent_path() / "share" / "vumo-tiko" / "assets";
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    return "assets";
}

// What to do when a folder named for the game does not exist yet.
enum class IfMissing { Make, Allow, Refuse };

// Whether `path` is a folder the game can use; the reason names the option.
bool UsableFolder(const char* option, const std::string& path, IfMissing missing,
                  std::string& error) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        error = Format("{}: the folder's name is empty", option);
        return false;
    }
    std::error_code ec;
    fs::file_type type = fs::status(path, ec).type();
    switch (type) {
        case fs::file_type::directory:
            return true;
        case fs::file_type::not_found: {
            // A link that leads nowhere is not a folder to make.
            if (std::string why = File::WhyNotAFile(path); !why.empty()) {
                error = Format("{}: {}", option, why);
                return false;
            }
            if (missing == IfMissing::Refuse) {
                error = Format("{}: there is no folder {}", option, path);
                return false;
            }
            if (missing == IfMissing::Allow) return true;  // made when first written
            fs::create_directories(path, ec);
            if (ec) {
                error = Format("{}: cannot make the folder {}: {}", option, path, ec.message());
                return false;
            }
            return true;
        }
        case fs::file_type::regular:
            error = Format("{}: {} is a file, not a folder", option, path);
            return false;
        case fs::file_type::character:
        case fs::file_type::block:
            error = Format("{}: {} is a device, not a folder", option, path);
            return false;
        case fs::file_type::fifo:
            error = Format("{}: {} is a pipe, not a folder", option, path);
            return false;
        default: {
            std::string why = File::WhyNotAFile(path);
            error = why.empty() ? Format("{}: {} cannot be used: {}", option, path, ec.message())
                                : Format("{}: {}", option, why);
            return false;
        }
    }
}

// What the frames share; on the heap, as a platform's event loop may call them after Run has
// returned.
struct Loop {
    std::unique_ptr<Backend> backend;
    ScriptRunner runner;
    bool scripted = false;
    bool fixedClock = false;
    int exitCode = 0;
};

}  // namespace

void Runtime::SetWindowedBackendFactory(BackendFactory factory) {
    State().windowed = std::move(factory);
}
void Runtime::SetHeadlessBackendFactory(BackendFactory factory) {
    State().headless = std::move(factory);
}
void Runtime::AddStartHook(StartHook hook) {
    State().startHooks.push_back(std::move(hook));
}
void Runtime::AddShutdownHook(std::function<void()> hook) {
    State().shutdownHooks.push_back(std::move(hook));
}
void Runtime::SetDemoScript(nlohmann::json script) {
    State().demo = std::move(script);
}
void Runtime::SetDefaultScene(std::string name) {
    State().defaultScene = std::move(name);
}
void Runtime::KeepLargeBlocksOffTheHeap() {
#ifdef __GLIBC__
    // Decoded pictures, the driver's textures and buffers. Left to itself glibc raises this
    // threshold to the largest block freed so far, and every later block of that size then stays
    // in the heap, resident long after it is freed: tens of megabytes at the peak. The price is
    // paid once per block, in page faults: the frame that builds the editor takes its surfaces
    // fresh from the system instead of from memory the menu freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

float Runtime::FrameTime() {
    return State().frameTime;
}

int Runtime::Run(const LaunchOptions& options) {
    RuntimeState& s = State();

    // Read the script first: a bad one fails before anything starts.
    auto loop = std::make_shared<Loop>();
    ScriptRunner& runner = loop->runner;
    bool scripted = false;
    if (options.script) {
        std::string text, error;
        if (!File::ReadAllText(*options.script, text, &error)) {
            std::fprintf(stderr, "tiko: --script: %s\n", error.c_str());
            return 2;
        }
        if (!runner.Load(text, error)) {
            std::fprintf(stderr, "tiko: %s: %s\n", options.script->c_str(), error.c_str());
            return 2;
        }
        scripted = true;
    } else if (options.demo || options.headless) {
        std::string error;
        if (!runner.Load(s.demo, error)) {
            std::fprintf(stderr, "tiko: the demo script is broken: %s\n", error.c_str());
            return 1;
        }
        scripted = true;
    }

    std::string sceneName = options.scene.value_or(s.defaultScene);
    if (!SceneManager::HasScene(sceneName)) {
        std::string names;
        for (auto& n : SceneManager::SceneNames()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "tiko: there is no scene '%s' (scenes: %s)\n", sceneName.c_str(),
                     names.c_str());
        return 2;
    }

    // The folders named on the command line, before anything starts: a bad one is a bad
    // option (exit 2); the default ones failing is this machine's trouble (exit 1).
    std::string folderError;
    if (options.dataDir &&
        !UsableFolder("--data-dir", *options.dataDir, IfMissing::Make, folderError)) {
        std::fprintf(stderr, "tiko: %s\n", folderError.c_str());
        return 2;
    }
    if (options.picturesDir &&
        !UsableFolder("--pictures-dir", *options.picturesDir, IfMissing::Allow, folderError)) {
        std::fprintf(stderr, "tiko: %s\n", folderError.c_str());
        return 2;
    }
    if (options.assetsDir &&
        !UsableFolder("--assets", *options.assetsDir, IfMissing::Refuse, folderError)) {
        std::fprintf(stderr, "tiko: %s\n", folderError.c_str());
        return 2;
    }
    Application::persistentDataPath = options.dataDir.value_or(DefaultDataDir());
    Application::picturesPath = options.picturesDir.value_or(DefaultPicturesDir());
    Application::dataPath = options.assetsDir.value_or(DefaultAssetsDir());
    Application::streamingAssetsPath = Application::dataPath + "/StreamingAssets";
    if (!options.dataDir && !UsableFolder("the documents folder", Application::persistentDataPath,
                                          IfMissing::Make, folderError)) {
        std::fprintf(stderr, "tiko: %s\n", folderError.c_str());
        return 1;
    }
    Random::InitState(options.seed);
    if (options.date) DateTime::SetOverride(*options.date);
    KeepLargeBlocksOffTheHeap();

    if (options.headless) setenv("ALSOFT_DRIVERS", "null", 0);
    std::unique_ptr<Backend> backend;
    if (!options.headless && s.windowed) backend = s.windowed(options);
    if (!backend && s.headless) backend = s.headless(options);
    if (!backend) backend = std::make_unique<HeadlessBackend>();
    std::string error;
    if (!backend->Start(options, error)) {
        std::fprintf(stderr, "tiko: %s\n", error.c_str());
        return 1;
    }
    const int most = backend->MaxScreenSide();
    if (most > 0 && options.screenWidth &&
        (*options.screenWidth > most || *options.screenHeight > most)) {
        std::fprintf(stderr,
                     "tiko: --screen %dx%d is more than this graphics device renders: each side "
                     "from %d to %d\n",
                     *options.screenWidth, *options.screenHeight, LaunchOptions::kMinScreenSide,
                     std::min(most, LaunchOptions::kMaxScreenSide));
        backend->Stop();
        return 2;
    }
    s.frameTime = options.fixedDt.value_or(1.0f / 60.0f);

    for (auto& hook : s.startHooks) {
        if (!hook(options, error)) {
            std::fprintf(stderr, "tiko: %s\n", error.c_str());
            backend->Stop();
            return 1;
        }
    }

    Application::isPlaying = true;
    Application::ClearQuitRequest();
    SceneManager::LoadSceneNow(sceneName);

    loop->fixedClock = backend->IsHeadless() || options.fixedDt.has_value();
    loop->backend = std::move(backend);
    loop->scripted = scripted;
    auto frame = [loop] {
        const RuntimeState& state = State();
        Backend& backend = *loop->backend;
        if (!backend.PumpEvents()) return false;
        if (loop->scripted) {
            ScriptRunner& script = loop->runner;
            if (!script.BeforeFrame()) {
                std::fprintf(stderr, "tiko: %s\n", script.error().c_str());
                loop->exitCode = 1;
                return false;
            }
            if (script.quitRequested()) return false;
            // A headless run ends with its script; a window stays open for the player.
            if (script.finished() && backend.IsHeadless()) return false;
        }
        if (Application::IsQuitRequested()) return false;
        double real = backend.RealDelta();
        float dt = loop->fixedClock ? state.frameTime : static_cast<float>(std::min(real, 0.1));
        PlayerLoop::RunFrame(dt, loop->fixedClock ? state.frameTime : real);
        backend.Present();
        return true;
    };
    auto finish = [loop] {
        Application::SendQuit();
        for (auto& hook : State().shutdownHooks) hook();
        // The scene goes while the GL context and the audio device still exist: its routines'
        // frames are freed and no component outlives the statics it unregisters from.
        World::Get().DestroyAll();
        Application::isPlaying = false;
        loop->backend->Stop();
    };
    Backend* running = loop->backend.get();
    running->RunLoop(std::move(frame), std::move(finish));
    return loop->exitCode;
}

}  // namespace engine
