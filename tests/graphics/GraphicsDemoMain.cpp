// graphics_demo: the "GraphicsDemo" scene through the real runtime, in a window when there is a
// display, else headless. Takes tiko's command line (--screen, --script, --headless ...).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/headless/Install.h"
#include "engine/backends/sdl/Install.h"
#include "engine/graphics/Install.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Runtime.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "graphics_demo: %s\n%s", error.c_str(), engine::UsageText().c_str());
        return 2;
    }
    engine::InstallGraphics();
    engine::InstallSdlBackend();
    engine::InstallHeadlessBackend();
    engine::Runtime::SetDefaultScene("GraphicsDemo");
    return engine::Runtime::Run(options);
}
