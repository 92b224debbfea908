// tiko: the game's program. Reads the command line, registers the scenes and runs.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/headless/Install.h"
#include "engine/backends/sdl/Install.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/Install.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/StateDump.h"
#include "engine/resources/InstallServices.h"
#include "desktop/InstallDesktopHost.h"
#include "src/scenes/EditCharacterScene.h"
#include "src/shared/Game.h"
#include "src/scenes/content/Content.h"

namespace {

// What `tiko --demo` (and a headless run without a script) plays: the box brings the character,
// a look at the head, back out, a spin, a new box pattern, and a picture of the result.
const char* kDemoScript = R"([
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
    RegisterEngineScenes();
    engine::InstallGraphics();
    engine::InstallSdlBackend();
    engine::InstallHeadlessBackend();
    engine::InstallInput();
    engine::InstallServices();
    desktop::InstallDesktopHost();
    tiko::content::RegisterClipViewer();
    tiko::RegisterEditCharacterScene();
    AddEditorDumpSection();
    engine::Runtime::SetDefaultScene("EditCharacter_Velin");
    engine::Runtime::SetDemoScript(nlohmann::json::parse(kDemoScript));
    return engine::Runtime::Run(options);
}
