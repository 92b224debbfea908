/*
 * Turns each preset's recipe into two PNG files per body part using plain image code. Bake walks
 * the presets and parts in order, and one report passes through the StampImage calls to gather the
 * counts.
 */
#include "tools/presetbake/PresetBaker.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace presetbake {

assetbake::Image PresetBaker::PaintImage(const RecipeBook& book, const PartRecipe& part) {
    assetbake::Image image(book.paintWidth, book.paintHeight);
    const int h = book.paintHeight;
    for (int fileRow = 0; fileRow < h; ++fileRow) {
        // The file's first row is the top of the part; a row belongs to a band when its middle
        // lies inside it. Later bands paint over earlier ones, as later strokes do.
        const float height = 1.0f - (static_cast<float>(fileRow) + 0.5f) / static_cast<float>(h);
        // With h = 4 the row middles lie at 0.875, 0.625, 0.375 and 0.125, so a band from 0.5 to 1
        // colours the first two rows. Rows in no band keep the base.
        Rgba colour = part.base;
        for (const Band& band : part.bands)
            if (height >= band.from && height <= band.to) colour = band.colour;
        for (int x = 0; x < book.paintWidth; ++x)
            std::copy(colour.begin(), colour.end(), image.At(x, fileRow));
    }
    return image;
}

assetbake::Image PresetBaker::StampImage(const RecipeBook& book, const std::string& partName,
                                         const PartRecipe& part, BakeReport& report) {
    const int size = book.stampSizes.at(partName);
    assetbake::Image image(size, size);  // clear
    // Adds to the caller's running total and leaves the picture clear.
    report.stampsWaiting += static_cast<int>(part.stamps.size());
    return image;
}

BakeReport PresetBaker::Bake(const RecipeBook& book, const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    BakeReport report;
    for (const PresetRecipe& preset : book.presets) {
        for (const std::string& partName : BodyParts()) {
            const PartRecipe& part = preset.parts.at(partName);
            // Preset 3 and part "Head" give Char3_Head_paint.png and Char3_Head_stamps.png.
            const std::string stem = "Char" + std::to_string(preset.id) + "_" + partName;
            assetbake::WritePng(PaintImage(book, part), outDir / (stem + "_paint.png"));
            assetbake::WritePng(StampImage(book, partName, part, report),
                                outDir / (stem + "_stamps.png"));
            // Counted once both files of the part have been written.
            report.images += 2;
        }
    }
    return report;
}

}  // namespace presetbake
