#pragma once

#include <filesystem>
#include <ostream>

namespace assetbake {

// Synthesises every sound recipe in recipesDir (each *.json file holds {"sounds": [...]}, see
// assets/sounds/README) into WAV files named <name>.wav directly in outDir, which is the
// resource folder "Sounds", each with an Ogg Vorbis copy <name>.ogg beside it for the web (as loud
// as the WAV). Only recipes that changed since the last bake are rendered again, and only WAVs
// whose bytes changed are compressed again, unless force is set; stamp files in outDir remember
// what was made from what. Returns false when a recipe cannot be read or rendered or a copy not
// encoded; the reason goes to log.
bool BakeSounds(const std::filesystem::path& recipesDir, const std::filesystem::path& outDir,
                bool force, std::ostream& log);

}  // namespace assetbake
