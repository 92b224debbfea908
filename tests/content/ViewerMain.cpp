// content_viewer: the "ClipViewer" scene through the real runtime, for looking at the character,
// its box and its clips. Takes tiko's command line: --clip NAME[@ZoomState] --script FILE ...
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/headless/Install.h"
#include "engine/backends/sdl/Install.h"
#include "engine/graphics/Install.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Runtime.h"
#include "src/content/Content.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "content_viewer: %s\n%s", error.c_str(), engine::UsageText().c_str());
        return 2;
    }
    engine::InstallGraphics();
    engine::InstallSdlBackend();
    engine::InstallHeadlessBackend();
    tiko::content::RegisterClipViewer();
    engine::Runtime::SetDefaultScene("ClipViewer");
    return engine::Runtime::Run(options);
}
