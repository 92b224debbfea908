#pragma once

#include "tools/assetbake/sound/Synth.h"

namespace assetbake::sound {

// Adds a gibberish utterance: a glottal pulse train through three vowel formants, with stops,
// nasals, glides and soft fricatives between, and a pitch contour for the mood of the layer.
void AddVoice(Buffer& out, const nlohmann::json& layer, double clipSeconds, double pitchScale,
              Rng& rng);

}  // namespace assetbake::sound
