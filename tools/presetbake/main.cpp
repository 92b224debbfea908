// presetbake: paints the start-menu shelf's preset characters from assets/characters/presets.json
// into the baked resources (Textures/Characters/Char<id>_<part>_paint and _stamps).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/presetbake/PresetBaker.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: presetbake <presets.json> <outDir> <stampFile>\n");
        return 2;
    }
    const std::filesystem::path recipes = argv[1], outDir = argv[2], stampFile = argv[3];
    std::ifstream in(recipes);
    if (!in) {
        std::fprintf(stderr, "presetbake: cannot read %s\n", recipes.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const presetbake::RecipeBook book = presetbake::ParseRecipes(text);
        const presetbake::BakeReport report = presetbake::PresetBaker::Bake(book, outDir);
        std::printf("presetbake: %d presets, %d images", static_cast<int>(book.presets.size()),
                    report.images);
        if (report.stampsWaiting > 0)
            std::printf(", %d stamps not pressed yet", report.stampsWaiting);
        std::printf("\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "presetbake: %s: %s\n", recipes.c_str(), e.what());
        return 1;
    }
    // The build's record that the images match the recipes.
    std::ofstream(stampFile) << "baked from " << recipes.string() << "\n";
    return 0;
}
