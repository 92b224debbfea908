#pragma once

#include <string>

#include "tools/assetbake/sound/Synth.h"

namespace assetbake::sound {

enum class Instrument {
    Bell,
    Marimba,
    Pluck,
    Bass,
    Soft,
    Whistle,
    Brass,
    Kick,
    Clap,
    Shaker,
    Tick,
    Pop
};

Instrument ReadInstrument(const std::string& name);  // throws RecipeError on an unknown name

// Adds one note to out, starting at startSample. With wrap set, whatever rings past the end is
// folded onto the start, so that a loop of out joins without a seam.
void AddNote(Buffer& out, bool wrap, Instrument instrument, long startSample, double freq,
             double seconds, double velocity, Rng& rng);

}  // namespace assetbake::sound
