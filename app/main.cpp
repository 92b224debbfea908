// tiko: the game's program. Reads the command line, registers the scenes and runs.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/Install.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Runtime.h"
#include "engine/resources/InstallServices.h"
#include "desktop/InstallDesktopHost.h"
#include "src/scenes/content/Content.h"

namespace {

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
    engine::InstallInput();
    engine::InstallServices();
    desktop::InstallDesktopHost();
    tiko::content::RegisterClipViewer();
    engine::Runtime::SetDefaultScene("GraphicsDemo");
    return engine::Runtime::Run(options);
}
