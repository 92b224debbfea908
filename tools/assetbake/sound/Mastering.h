#pragma once

#include "tools/assetbake/sound/Synth.h"

namespace assetbake::sound {

struct MasterSettings {
    double peakDb = -3.0;  // ceiling of the loudest sample
    double rmsDb = -18.0;  // loudness of the sounding part, where the ceiling allows
    bool loop = false;     // a loop keeps its ends: no trimming, no fades
};

// Level figures of a finished clip, in dB below full scale.
struct Levels {
    double peakDb = -200;
    double rmsDb = -200;        // over the whole clip
    double activeRmsDb = -200;  // over the parts within 30 dB of the loudest 10 ms
};

Levels Measure(const Buffer& samples);

// Removes DC, trims trailing silence, applies short fades and brings the clip to the target
// loudness without letting the peak pass the ceiling. Throws RecipeError for a silent clip.
void Master(Buffer& samples, const MasterSettings& settings);

}  // namespace assetbake::sound
