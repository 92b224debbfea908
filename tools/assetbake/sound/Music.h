#pragma once

#include "tools/assetbake/sound/Synth.h"

namespace assetbake::sound {

// Renders a music loop recipe: a melody made up from the seed over the given chord sections,
// bass, off-beat chords and soft percussion. Every note's tail is folded onto the start, so the
// buffer loops without a seam.
Buffer RenderMusic(const nlohmann::json& recipe, uint64_t seed);

}  // namespace assetbake::sound
