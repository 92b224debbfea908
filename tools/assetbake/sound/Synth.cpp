/*
 * Turns a JSON clip recipe into float samples by adding its layers, one after another, into a
 * single buffer of fixed length. RenderClip checks the recipe, draws the pitch shifts and hands
 * each layer to the routine for its type. Those routines read their settings first, then evaluate
 * sweeps, envelopes and filters sample by sample. One random generator serves the whole clip, so
 * the order and number of draws shape the result: a longer noise layer changes what later layers
 * draw. Bad settings throw RecipeError, which abandons the clip.
 */
#include "tools/assetbake/sound/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "tools/assetbake/sound/Instruments.h"
#include "tools/assetbake/sound/Voice.h"

namespace assetbake::sound {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
using nlohmann::json;

// Harmonic amplitudes of the named waves; kept short so nothing harsh reaches the top octave.
std::vector<double> HarmonicsOf(const json& layer) {
    // An explicit list wins over "wave". Position gives the harmonic number: [1, 0, 0.5] sounds at
    // f and 3f.
    if (layer.contains("harmonics")) {
        if (!layer["harmonics"].is_array() || layer["harmonics"].empty())
            throw RecipeError("\"harmonics\" must be a non-empty array of numbers");
        std::vector<double> h;
        for (const auto& v : layer["harmonics"]) {
            if (!v.is_number())
                throw RecipeError("\"harmonics\" must be a non-empty array of numbers");
            h.push_back(v.get<double>());
        }
        return h;
    }
    const std::string wave = layer.value("wave", "sine");
    if (wave == "sine") return {1.0};
    // The zeros hold the places of the even harmonics, so -1/9 at index 2 belongs to the third.
    if (wave == "triangle") return {1.0, 0, -1.0 / 9, 0, 1.0 / 25, 0, -1.0 / 49};
    if (wave == "square") return {1.0, 0, 1.0 / 3, 0, 1.0 / 5, 0, 1.0 / 7};
    if (wave == "saw") return {1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6};
    throw RecipeError("unknown wave \"" + wave + "\"");
}

// The rate is in cycles per second. The depth is in semitones for vibrato and a fraction of the
// level for tremolo; 0 switches the effect off.
struct Modulation {
    double rate = 0;
    double depth = 0;
};

Modulation ReadModulation(const json& layer, const char* key) {
    Modulation m;
    if (!layer.contains(key)) return m;
    const json& j = layer[key];
    if (!j.is_object()) throw RecipeError(std::string("\"") + key + "\" must be an object");
    m.rate = ReadNumber(j, "rate", 5.0);
    m.depth = ReadNumber(j, "depth", 0.0);
    return m;
}

// Position and length in samples, with the unrounded length in seconds kept for sweeps and
// envelopes.
struct LayerSpan {
    long start = 0;
    long count = 0;
    double seconds = 0;
};

// Only the start must lie inside the clip. A length may run past the end, because Put drops the
// excess.
LayerSpan SpanOf(const json& layer, double clipSeconds) {
    LayerSpan s;
    const double start = ReadNumber(layer, "start", 0.0);
    if (start < 0 || start >= clipSeconds) throw RecipeError("\"start\" lies outside the clip");
    s.seconds = ReadNumber(layer, "length", clipSeconds - start);
    if (s.seconds <= 0) throw RecipeError("\"length\" must be positive");
    s.start = std::lround(start * kSampleRate);
    s.count = std::lround(s.seconds * kSampleRate);
    return s;
}

// "db" takes precedence over "gain"; -6 dB gives a factor of about 0.5.
double GainOf(const json& layer) {
    if (layer.contains("db")) return std::pow(10.0, ReadNumber(layer, "db", 0.0) / 20.0);
    return ReadNumber(layer, "gain", 1.0);
}

// Adds to what earlier layers left there. Positions outside the buffer are ignored, so an overlong
// layer is cut off instead of growing the clip.
void Put(Buffer& out, long at, double v) {
    if (at >= 0 && at < static_cast<long>(out.size())) out[at] += static_cast<float>(v);
}

void AddTone(Buffer& out, const json& layer, double clipSeconds, double pitchScale) {
    const LayerSpan span = SpanOf(layer, clipSeconds);
    const Sweep freq = ReadSweep(layer, "freq", 440.0);
    const Envelope env = ReadEnvelope(layer);
    const Modulation vib = ReadModulation(layer, "vibrato");
    const Modulation trem = ReadModulation(layer, "tremolo");
    const std::vector<double> harmonics = HarmonicsOf(layer);
    const double gain = GainOf(layer);
    const double dt = 1.0 / kSampleRate;
    // The phase is summed step by step, since f changes during the layer and f * t would make it
    // jump.
    double phase = 0;
    for (long i = 0; i < span.count; ++i) {
        const double t = i * dt;
        double f = freq.At(t / span.seconds, true) * pitchScale;
        // A depth of 0.5 swings the frequency by half a semitone each way, a factor of up to about
        // 1.029.
        if (vib.depth != 0) f *= Semitones(vib.depth * std::sin(kTwoPi * vib.rate * t));
        phase += f * dt;
        // Only the fraction of a cycle is kept. Harmonics are whole multiples, so dropping full
        // cycles leaves their sines unchanged.
        phase -= std::floor(phase);
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            // Tested for each sample, so a rising sweep loses its upper harmonics as they pass 16
            // kHz, before they could fold back at half the sample rate. At f = 6000 the third,
            // 18000 Hz, is left out.
            if (harmonics[h] == 0 || f * (h + 1) > 16000) continue;
            v += harmonics[h] * std::sin(kTwoPi * phase * (h + 1));
        }
        // Tremolo only lowers the level: a depth of 0.4 moves it between 0.6 and 1.0, starting at
        // 0.8.
        if (trem.depth != 0) v *= 1.0 - trem.depth * (0.5 + 0.5 * std::sin(kTwoPi * trem.rate * t));
        Put(out, span.start + i, v * env.At(t, span.seconds) * gain);
    }
}

void AddNoise(Buffer& out, const json& layer, double clipSeconds, double pitchScale, Rng& rng) {
    const LayerSpan span = SpanOf(layer, clipSeconds);
    const Sweep cutoff = ReadSweep(layer, "cutoff", 1000.0);
    const double q = ReadNumber(layer, "q", 0.8);
    const Svf::Mode mode = ReadFilterMode(layer.value("filter", "band"));
    const Envelope env = ReadEnvelope(layer);
    const Modulation trem = ReadModulation(layer, "tremolo");
    const double gain = GainOf(layer);
    const double dt = 1.0 / kSampleRate;
    // Each filter carries its own memory between samples, so the two stages cannot share one
    // object.
    Svf filter, second;
    for (long i = 0; i < span.count; ++i) {
        const double t = i * dt;
        // Retuning every 16 samples, about 0.36 ms, avoids a tangent per sample. It includes i =
        // 0, so both filters are tuned before their first input.
        if (i % 16 == 0) {
            const double fc =
                std::clamp(cutoff.At(t / span.seconds, true) * pitchScale, 20.0, 18000.0);
            filter.Set(fc, q);
            second.Set(fc, q);
        }
        // Two filters in a row: a gentler, rounder noise than one filter's skirt.
        double v = second.Process(filter.Process(rng.Noise(), mode), mode);
        if (trem.depth != 0) v *= 1.0 - trem.depth * (0.5 + 0.5 * std::sin(kTwoPi * trem.rate * t));
        Put(out, span.start + i, v * env.At(t, span.seconds) * gain);
    }
}

// The modulator runs at ratio times the carrier frequency and pushes the carrier's phase back and
// forth by up to index radians.
void AddFm(Buffer& out, const json& layer, double clipSeconds, double pitchScale) {
    const LayerSpan span = SpanOf(layer, clipSeconds);
    const Sweep freq = ReadSweep(layer, "freq", 660.0);
    const Sweep index = ReadSweep(layer, "index", 2.0);
    const double ratio = ReadNumber(layer, "ratio", 2.0);
    const Envelope env = ReadEnvelope(layer);
    const double gain = GainOf(layer);
    const double dt = 1.0 / kSampleRate;
    double carrier = 0, modulator = 0;
    for (long i = 0; i < span.count; ++i) {
        const double t = i * dt;
        const double u = t / span.seconds;
        const double f = freq.At(u, true) * pitchScale;
        carrier += f * dt;
        // The modulator needs its own phase: with a ratio such as 2.5, deriving it from the
        // wrapped carrier would jump at each wrap.
        modulator += f * ratio * dt;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        // The index glides linearly, unlike the frequency: [4, 1] is 2.5 halfway, not 2.
        const double v =
            std::sin(kTwoPi * carrier + index.At(u, false) * std::sin(kTwoPi * modulator));
        Put(out, span.start + i, v * env.At(t, span.seconds) * gain);
    }
}

void AddSequence(Buffer& out, const json& layer, double clipSeconds, double pitchScale, Rng& rng) {
    const double start = ReadNumber(layer, "start", 0.0);
    if (start < 0 || start >= clipSeconds) throw RecipeError("\"start\" lies outside the clip");
    const Instrument instrument = ReadInstrument(layer.value("instrument", "bell"));
    const double step = ReadNumber(layer, "step", 0.12);
    // Without a "noteLength" each note lasts exactly until the next step.
    const double noteLength = ReadNumber(layer, "noteLength", step);
    const double gain = GainOf(layer);
    const double accent = ReadNumber(layer, "accentLast", 1.0);
    if (!layer.contains("notes") || !layer["notes"].is_array() || layer["notes"].empty())
        throw RecipeError("a sequence needs a non-empty \"notes\" array");
    const json& notes = layer["notes"];
    for (size_t n = 0; n < notes.size(); ++n) {
        const json& note = notes[n];
        double freq = 0;
        if (note.is_string()) {
            if (note.get<std::string>() == "-") continue;  // a rest
            freq = NoteFrequency(note.get<std::string>());
        } else if (note.is_number()) {
            freq = note.get<double>();
        } else {
            throw RecipeError("a note must be a name such as \"C5\", a frequency or \"-\"");
        }
        // The accent goes by position in the array, so a closing rest leaves no note accented.
        const double velocity = gain * (n + 1 == notes.size() ? accent : 1.0);
        // Time comes from the index, so a rest still takes up its step and rounding errors don't
        // add up. With start 0 and step 0.12, entry 2 begins at sample 10584.
        const long at = std::lround((start + n * step) * kSampleRate);
        AddNote(out, false, instrument, at, freq * pitchScale, noteLength, velocity, rng);
    }
}

}  // namespace

double Sweep::At(double t01, bool exponential) const {
    t01 = std::clamp(t01, 0.0, 1.0);
    if (from == to) return from;
    // Equal times give equal ratios, which the ear hears as an even glide: 200 to 800 is 400
    // halfway, where the linear form gives 500. Both ends must be positive for the ratio to work;
    // otherwise the linear form applies.
    if (exponential && from > 0 && to > 0) return from * std::pow(to / from, t01);
    return from + (to - from) * t01;
}

// The fallback covers a missing key only. A key holding another type, null included, throws.
double ReadNumber(const json& j, const char* key, double fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw RecipeError(std::string("\"") + key + "\" must be a number");
    return j[key].get<double>();
}

Sweep ReadSweep(const json& layer, const char* key, double fallback) {
    Sweep s{fallback, fallback};
    if (!layer.contains(key)) return s;
    const json& v = layer[key];
    if (v.is_number()) {
        s.from = s.to = v.get<double>();
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        s.from = v[0].get<double>();
        s.to = v[1].get<double>();
    } else {
        throw RecipeError(std::string("\"") + key + "\" must be a number or [from, to]");
    }
    return s;
}

Envelope ReadEnvelope(const json& layer) {
    Envelope e;
    if (!layer.contains("env")) return e;
    const json& j = layer["env"];
    if (!j.is_object()) throw RecipeError("\"env\" must be an object");
    // Negative times become 0, which Envelope::At treats as that stage being switched off.
    e.attack = std::max(0.0, ReadNumber(j, "attack", e.attack));
    e.decay = std::max(0.0, ReadNumber(j, "decay", e.decay));
    e.release = std::max(0.0, ReadNumber(j, "release", e.release));
    return e;
}

double Envelope::At(double t, double length) const {
    // The decay starts from 1 at the end of the attack, so the two join without a step. The
    // release multiplies whatever level is current, so it still fades to zero when it overlaps the
    // attack.
    double v = 1.0;
    if (attack > 0 && t < attack)
        v = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    else if (decay > 0)
        v = std::exp(-(t - attack) / decay);
    // With length 1 and release 0.2, t = 0.9 gives a factor of 0.5. The min holds the factor at 0
    // past the end, where the cosine would rise again.
    if (release > 0 && t > length - release)
        v *= 0.5 +
             0.5 * std::cos(std::numbers::pi * std::min(1.0, (t - (length - release)) / release));
    return v;
}

// Changes the coefficients but not the memory in ic1 and ic2, so a filter can be retuned in
// mid-sound.
void Svf::Set(double cutoffHz, double q) {
    // The cap at 0.45 of the sample rate, 19845 Hz, keeps the tangent away from its pole at half
    // the rate.
    const double g =
        std::tan(std::numbers::pi * std::min(cutoffHz, 0.45 * kSampleRate) / kSampleRate);
    // k is the damping, the inverse of q. The floor of 0.1 prevents a division by zero and limits
    // k to 10.
    k = 1.0 / std::max(q, 0.1);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

float Svf::Process(float in, Mode mode) {
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // Both memories advance on every call whatever the mode, so call this exactly once per sample.
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (mode) {
        case Mode::Low:
            return static_cast<float>(v2);
        case Mode::Band:
            return static_cast<float>(k * v1);  // unit gain at the centre
        case Mode::High:
            return static_cast<float>(in - k * v1 - v2);
    }
    return 0;
}

Svf::Mode ReadFilterMode(const std::string& name) {
    if (name == "low") return Svf::Mode::Low;
    if (name == "band") return Svf::Mode::Band;
    if (name == "high") return Svf::Mode::High;
    throw RecipeError("unknown filter \"" + name + "\"");
}

double Semitones(double st) {
    return std::pow(2.0, st / 12.0);
}

double NoteFrequency(const std::string& note) {
    static const int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) throw RecipeError("bad note \"" + note + "\"");
    // The letter may be in either case, but a flat is a lower-case b: "bb3" is B flat.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') throw RecipeError("bad note \"" + note + "\"");
    int semitone = kOffsets[letter - 'A'];
    size_t pos = 1;
    if (note[pos] == '#')
        semitone++, pos++;
    else if (note[pos] == 'b')
        semitone--, pos++;
    // One or two octave digits must remain after the accidental.
    if (pos >= note.size() || note.size() - pos > 2) throw RecipeError("bad note \"" + note + "\"");
    int octave = 0;
    for (size_t i = pos; i < note.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(note[i])))
            throw RecipeError("bad note \"" + note + "\"");
        octave = octave * 10 + (note[i] - '0');
    }
    // Octaves start at C, with A4 as number 69: (4 + 1) * 12 + 9. A flat may cross the boundary,
    // so "Cb4" gives 59, the same as "B3".
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * Semitones(midi - 69);
}

Buffer RenderClip(const json& recipe, uint64_t seed) {
    if (!recipe.contains("duration")) throw RecipeError("a clip needs a \"duration\" in seconds");
    const double seconds = ReadNumber(recipe, "duration", 0.0);
    if (seconds <= 0 || seconds > 30) throw RecipeError("\"duration\" must lie between 0 and 30 s");
    if (!recipe.contains("layers") || !recipe["layers"].is_array() || recipe["layers"].empty())
        throw RecipeError("a clip needs a non-empty \"layers\" array");
    Buffer out(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0f);
    Rng rng(seed);
    // Each variant after the first shifts its pitch a little, so a list of them never sounds like
    // one.
    const double vary = ReadNumber(recipe, "vary", 0.0);
    // "vary" is in semitones: 0.5 keeps the ratio between about 0.972 and 1.029. The draw happens
    // even at 0, so changing "vary" leaves later random values alone.
    const double clipPitch = Semitones(rng.Range(-1.0, 1.0) * vary);
    for (const json& layer : recipe["layers"]) {
        if (!layer.is_object() || !layer.contains("type") || !layer["type"].is_string())
            throw RecipeError("every layer needs a \"type\"");
        const std::string type = layer["type"];
        // Multiplying the ratios adds the semitones of the clip's shift and the layer's own.
        const double layerPitch =
            clipPitch * Semitones(rng.Range(-1.0, 1.0) * ReadNumber(layer, "vary", 0.0));
        if (type == "tone")
            AddTone(out, layer, seconds, layerPitch);
        else if (type == "noise")
            AddNoise(out, layer, seconds, layerPitch, rng);
        else if (type == "fm")
            AddFm(out, layer, seconds, layerPitch);
        else if (type == "seq")
            AddSequence(out, layer, seconds, layerPitch, rng);
        else if (type == "voice")
            AddVoice(out, layer, seconds, layerPitch, rng);
        else
            throw RecipeError("unknown layer type \"" + type + "\"");
    }
    return out;
}

}  // namespace assetbake::sound
