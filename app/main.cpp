// tiko: the game's program. Reads the command line, registers the scenes and runs.
#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/backends/web/Install.h"
#else
#include "engine/backends/headless/Install.h"
#include "engine/backends/sdl/Install.h"
#endif
#include "desktop/HostViews.h"
#include "desktop/InstallDesktopHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/Install.h"
#include "engine/resources/InstallServices.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/StateDump.h"
#include "src/content/Content.h"
#include "src/host/HostStateDump.h"
#include "src/scenes/EditCharacterScene.h"
#include "src/scenes/FlowScenes.h"
#include "src/scenes/StartMenuScene.h"
#include "src/shared/Game.h"
#ifdef TIKO_DEV_TOOLS
#include "tools/animationmaker/AnimationMakerScene.h"
#endif

namespace {

// What `tiko --demo` (and a headless run without a script) plays: the start menu, play, the box
// brings the character, a look at the head, back out, a spin, a new box pattern, and a picture
// of the result.
const char* kDemoScript = R"([
  {"wait": 5.0}, {"tap": "PlayButton"}, {"wait": 3.0},
  {"wait": 9.0},
  {"tap": "HeadCollider"}, {"wait": 2.0},
  {"key": "Back"}, {"wait": 1.5},
  {"drag": {"from": {"object": "BodyCollider", "offset": [-250, 0]},
             "to": {"object": "BodyCollider", "offset": [250, 8]}, "seconds": 0.15}}, {"wait": 1.5},
  {"tap": "Button_Pattern"}, {"wait": 2.0},
  {"screenshot": "vumo-tiko-demo.png"},
  {"quit": true}
])";

// The editor's state record in every state dump, by the names the game gives its states.
void AddEditorDumpSection() {
    engine::StateDump::AddSection("editor", [] {
        return nlohmann::json{{"gameState", tiko::GameStateName(tiko::Game::gameState)},
                              {"menuState", tiko::MenuStateName(tiko::Game::menuState)},
                              {"editedBodyPart", tiko::Game::editedBodyPart}};
    });
}

// The host services in every state dump: the controller's view and, under "desktop", what the
// desktop host shows.
void AddHostDumpSection() {
    engine::StateDump::AddSection("host", [] {
        engine::JsonValue host = vumo::orvix::HostStateDump::Build();
        host["desktop"] = desktop::HostViews::Dump();
        return nlohmann::json::parse(engine::Json::Compact(host));
    });
}

#if !defined(TIKO_DEV_TOOLS) && !defined(__EMSCRIPTEN__)
// Scenes for the game's authors, built into tiko-dev only, so the game never links their tools.
bool IsDevelopmentScene(const std::string& name) {
    return name == "AnimationMaker";
}

// tiko asked for a development scene runs tiko-dev beside it with the same arguments.
int HandToDevelopmentTools(char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dev =
        (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "tiko-dev";
    argv[0] = const_cast<char*>("tiko-dev");
    execv(dev.c_str(), argv);
    std::fprintf(stderr, "tiko: this is a development scene, and %s cannot be run\n", dev.c_str());
    return 2;
}
#endif

void RegisterEngineScenes() {
    engine::SceneManager::RegisterScene("Empty", [] { engine::GameObject::Create("Main Camera"); });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "tiko: %s\n%s", error.c_str(), engine::UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::UsageText().c_str(), stdout);
        return 0;
    }
#if !defined(TIKO_DEV_TOOLS) && !defined(__EMSCRIPTEN__)
    if (options.scene && IsDevelopmentScene(*options.scene)) return HandToDevelopmentTools(argv);
#endif
    RegisterEngineScenes();
    engine::InstallGraphics();
#ifdef __EMSCRIPTEN__
    engine::InstallWebBackend();
#else
    engine::InstallSdlBackend();
    engine::InstallHeadlessBackend();
#endif
    engine::InstallInput();
    engine::InstallServices();
    desktop::InstallDesktopHost();
    tiko::content::RegisterClipViewer();
    tiko::RegisterEditCharacterScene();
    tiko::RegisterStartMenuScene();
    tiko::RegisterFlowScenes();
#ifdef TIKO_DEV_TOOLS
    tiko::dev::RegisterAnimationMaker();
#endif
    AddEditorDumpSection();
    AddHostDumpSection();
    engine::Runtime::SetDefaultScene(tiko::FlowScenes::kIntroScene);
    engine::Runtime::SetDemoScript(nlohmann::json::parse(kDemoScript));
    return engine::Runtime::Run(options);
}
