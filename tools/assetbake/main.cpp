// assetbake: assets/ sources -> <build>/assets/Resources/...
//
//   assetbake [--force] [-j N] <assetsDir> <outDir>
//   assetbake --contact-sheet out.png [--sprites] [--filter TEXT] [<outDir>]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/assetbake/Baker.h"
#include "tools/assetbake/ContactSheet.h"

namespace {

// Returns 2, so that a script can tell a bad command line from a run that failed, which gives 1.
int Usage() {
    std::cerr
        << "usage: assetbake [--force] [-j N] <assetsDir> <outDir>\n"
           "       assetbake --contact-sheet out.png [--sprites] [--filter TEXT] [<outDir>]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    assetbake::BakeOptions options;
    std::string contactSheet;
    bool sprites = false;
    std::string filter;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--force") {
            options.force = true;
        } else if (a == "-j" && i + 1 < args.size()) {
            // The increment consumes the value, so the loop does not see it again. Text that is
            // not a number gives 0.
            options.threads = std::atoi(args[++i].c_str());
        } else if (a == "--contact-sheet" && i + 1 < args.size()) {
            contactSheet = args[++i];
        } else if (a == "--filter" && i + 1 < args.size()) {
            filter = args[++i];
        } else if (a == "--sprites") {
            sprites = true;
        } else if (a.rfind("-", 0) == 0) {
            // Besides unknown options, this catches -j, --contact-sheet and --filter when they
            // stand last with no value after them.
            return Usage();
        } else {
            positional.push_back(a);
        }
    }
    // A non-empty output name selects this mode, in which --force and -j have no effect. An empty
    // name falls through to baking.
    if (!contactSheet.empty()) {
        if (positional.size() > 1) return Usage();
        // Without a directory argument the path comes from the TIKO_ASSETS_OUT macro.
        std::filesystem::path out = positional.empty() ? TIKO_ASSETS_OUT : positional[0];
        return assetbake::WriteContactSheet(out / "Resources", contactSheet, sprites, filter,
                                            std::cout)
                   ? 0
                   : 1;
    }
    // Baking needs both directories, sources first; there is no default here.
    if (positional.size() != 2) return Usage();
    assetbake::Baker baker(positional[0], positional[1], options);
    bool ok = baker.Run(std::cerr);
    return ok ? 0 : 1;
}
