#pragma once

#include <filesystem>
#include <ostream>

namespace assetbake {

// Synthesises every sound recipe in recipesDir (each *.json file holds {"sounds": [...]}, see
// assets/sounds/README) into WAV files named <name>.wav directly in outDir, which is the
// resource folder "Sounds". Only recipes that changed since the last bake are rendered again,
// unless force is set; a stamp file in outDir remembers what was rendered from what. Returns
// false when a recipe cannot be read or rendered; the reason goes to log.
bool BakeSounds(const std::filesystem::path& recipesDir, const std::filesystem::path& outDir,
                bool force, std::ostream& log);

}  // namespace assetbake
