#pragma once

#include <filesystem>

#include "tools/assetbake/Image.h"
#include "tools/presetbake/PresetRecipe.h"

namespace presetbake {

// What a bake did.
struct BakeReport {
    int images = 0;
    int stampsPressed = 0;
    int stampsWaiting = 0;  // stamps in the recipes the bake could not press yet
};

// Paints the preset characters' body-part images from their recipes, named as the shelf loads
// them: Char<id>_<part>_paint.png (the paint texture: rows are bands round the part, the first
// row of the file its top) and Char<id>_<part>_stamps.png (the stamp surface).
//
// Bands are whole rows, as the brush paints them. Stamps need the decal projection onto the part,
// which the bake does not have yet: their surfaces are written clear and each stamp of the
// recipes is counted as waiting.
class PresetBaker {
  public:
    static assetbake::Image PaintImage(const RecipeBook& book, const PartRecipe& part);
    static assetbake::Image StampImage(const RecipeBook& book, const std::string& partName,
                                       const PartRecipe& part, BakeReport& report);
    // Writes every image into `outDir` (made if missing). Throws std::runtime_error on failure.
    static BakeReport Bake(const RecipeBook& book, const std::filesystem::path& outDir);
};

}  // namespace presetbake
