// presetbake: paints the start-menu shelf's preset characters from assets/characters/presets.json
// into the baked resources (Textures/Characters/Char<id>_<part>_paint and _stamps), with the
// game's own brush and stamp pressing on a headless graphics device.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/File.h"
#include "tools/presetbake/PresetPainter.h"

namespace {

// Throws where AtomicFile returns false, so that one failed image ends the bake through main's
// catch.
void WritePng(const engine::Texture2D& texture, const std::filesystem::path& path) {
    std::string error;
    if (!engine::AtomicFile::WriteBytes(path.string(), texture.EncodeToPNG(), &error))
        throw std::runtime_error("cannot write " + path.string() + ": " + error);
}

}  // namespace

// Exits with 2 for a wrong call, 1 when something failed or a stamp was missed, and 0 when all is
// done. The order inside matters: recipes are checked before a graphics device is asked for, and
// the device and data path are in place before the painter loads anything.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: presetbake <presets.json> <bakedAssetsDir> <outDir> <stampFile>\n");
        return 2;
    }
    const std::filesystem::path recipes = argv[1], assets = argv[2], outDir = argv[3],
                                stampFile = argv[4];
    std::string text;
    if (!engine::File::ReadAllText(recipes.string(), text)) {
        std::fprintf(stderr, "presetbake: cannot read %s\n", recipes.c_str());
        return 1;
    }
    // Outlives the try block, because the report is gone by the time the messages are printed.
    std::vector<std::string> missed;
    try {
        const presetbake::RecipeBook book = presetbake::ParseRecipes(text);
        std::string error;
        if (!engine::HeadlessGl::Init(64, 64, &error))
            throw std::runtime_error("no graphics device: " + error);
        engine::Application::dataPath = assets.string();
        std::filesystem::create_directories(outDir);
        const presetbake::PresetPainter painter;
        presetbake::BakeReport report;
        for (const presetbake::PresetRecipe& preset : book.presets) {
            for (const std::string& part : presetbake::BodyParts()) {
                // ParseRecipes gives every preset all six parts, so at() finds each of them, even
                // one the file leaves out.
                const presetbake::PartRecipe& recipe = preset.parts.at(part);
                const std::string stem = "Char" + std::to_string(preset.id) + "_" + part;
                WritePng(*painter.Paint(part, recipe, book.paintWidth, book.paintHeight),
                         outDir / (stem + "_paint.png"));
                WritePng(*painter.Stamps(part, recipe, book.stampSizes.at(part), report,
                                         "preset " + std::to_string(preset.id) + ", "),
                         outDir / (stem + "_stamps.png"));
                // A preset makes twelve images, two for each of the six parts; three presets make
                // 36.
                report.images += 2;
            }
        }
        std::printf("presetbake: %d presets, %d images, %d stamps pressed\n",
                    static_cast<int>(book.presets.size()), report.images, report.stampsPressed);
        missed = report.missed;
        // The painter's character goes while the engine still stands, not with the statics at
        // exit. The device stays: its driver's memory goes with the process.
        engine::ResetStatics();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "presetbake: %s: %s\n", recipes.c_str(), e.what());
        return 1;
    }
    // A missed stamp does not stop the bake: all images are on disk by now, and every miss is
    // listed in one run.
    for (const std::string& m : missed)
        std::fprintf(stderr, "presetbake: %s: %s found no place on the part\n", recipes.c_str(),
                     m.c_str());
    // Leaves before the record is written, so a bake with missed stamps does not pass as finished
    // even though its images exist.
    if (!missed.empty()) return 1;
    // The build's record that the images match the recipes.
    std::string error;
    engine::AtomicFile::WriteText(stampFile.string(), "baked from " + recipes.string() + "\n",
                                  &error);
    return 0;
}
