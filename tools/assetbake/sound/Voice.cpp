/*
 * Synthesises babbled speech from short written syllables and adds it to a clip. The syllables are
 * parsed, then laid out in time as per-sample control tracks for formants, voicing, breath, hiss
 * and pitch. Once all targets are written the tracks are smoothed, which turns their steps into
 * glides, and a final loop feeds a pulse and noise through filters steered by them. All random
 * choices, from syllables and lengths to pitch wander and noise, come from the caller's generator
 * in that order, so an added draw changes everything after it.
 */
#include "tools/assetbake/sound/Voice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace assetbake::sound {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
using nlohmann::json;

// Centre frequencies in Hz of the three resonances that give a sound its vowel colour.
struct Formants {
    double f1, f2, f3;
};

// Vowel formants of a child's voice.
Formants VowelFormants(char v) {
    switch (v) {
        case 'a':
            return {1030, 1370, 3170};
        case 'e':
            return {690, 2610, 3570};
        case 'i':
            return {370, 3200, 3730};
        case 'o':
            return {680, 1060, 3180};
        case 'u':
            return {430, 1170, 3260};
        default:
            return {700, 1500, 3200};
    }
}

bool IsVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

struct Syllable {
    std::string onset;  // "", "b", "sh", ...
    char vowel = 'a';
    char vowel2 = 0;  // diphthong target, or 0
    // Set by a doubled vowel or a closing h; AddVoice makes such a syllable 1.6 times as long.
    bool longVowel = false;
    char coda = 0;  // 'm', 'n', 's', 'p', 't', 'k' or 0
    // Set by an upper-case first letter; AddVoice makes the syllable louder and one semitone
    // higher.
    bool accent = false;
};

// Reads from left to right: onset, vowel, optional second vowel or y, then at most one closing
// consonant. "Hey" gives an accent, onset "h", vowel e and a glide to i; "shoon" gives onset "sh",
// a long o and coda n.
Syllable ParseSyllable(const std::string& text) {
    if (text.empty()) throw RecipeError("empty syllable");
    Syllable s;
    // The case must be read here, before the text is lowered for matching.
    s.accent = std::isupper(static_cast<unsigned char>(text[0])) != 0;
    std::string t;
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t pos = 0;
    while (pos < t.size() && !IsVowel(t[pos])) ++pos;
    if (pos == t.size()) throw RecipeError("syllable \"" + text + "\" has no vowel");
    s.onset = t.substr(0, pos);
    static const char* kOnsets[] = {"",  "b", "d", "g",  "p",  "t", "k", "m", "n", "l", "w",
                                    "y", "h", "s", "sh", "ch", "f", "z", "r", "v", "j", "ts"};
    // The onset has to match an entry as a whole, so "st" is refused although "s" and "t" are
    // listed. The empty entry admits syllables that start with a vowel.
    if (std::find_if(std::begin(kOnsets), std::end(kOnsets),
                     [&](const char* o) { return s.onset == o; }) == std::end(kOnsets))
        throw RecipeError("syllable \"" + text + "\" starts with an unknown sound");
    s.vowel = t[pos++];
    if (pos < t.size() && IsVowel(t[pos])) {
        if (t[pos] == s.vowel)
            s.longVowel = true;
        else
            s.vowel2 = t[pos];
        ++pos;
    }
    if (pos < t.size() && t[pos] == 'y' && !s.vowel2) {
        s.vowel2 = 'i';  // "hey", "boy": a glide towards i
        ++pos;
    }
    if (pos < t.size()) {
        const char c = t[pos++];
        if (c != 'm' && c != 'n' && c != 's' && c != 'h' && c != 'p' && c != 't' && c != 'k')
            throw RecipeError("syllable \"" + text + "\" ends with an unknown sound");
        // A closing h makes no sound of its own: "ah" comes out the same as "aa".
        s.coda = c == 'h' ? 0 : c;
        if (c == 'h') s.longVowel = true;
    }
    if (pos != t.size())
        throw RecipeError("syllable \"" + text + "\" has more than one vowel group");
    return s;
}

// Semitone offset of the pitch at utterance time t (0..1), syllable i of n, syllable time u.
double Contour(const std::string& shape, double t, int i, int n, double u) {
    // A lone syllable is both first and last, so "question" and "surprised" rise on it at once.
    const bool last = i == n - 1;
    // An arch over the whole utterance, with a lift inside each syllable and alternate syllables
    // one semitone up and down.
    if (shape == "happy")
        return 2.5 * std::sin(std::numbers::pi * t) + 1.5 * u + (i % 2 ? -1.0 : 1.0) + 1.5 * t;
    // The last syllable climbs from 1 to 10 semitones, while those before it stay between 1 and
    // 1.5.
    if (shape == "surprised")
        return last ? 1.0 + 9.0 * (0.5 - 0.5 * std::cos(std::numbers::pi * u)) : 1.0 + 0.5 * u;
    if (shape == "pleased")
        return 2.0 - 3.0 * t - 1.5 * u + (last ? 2.0 * std::sin(std::numbers::pi * u) : 0.0);
    // The square delays the rise: the last syllable is up 1.5 semitones at its middle and 6 at its
    // end.
    if (shape == "question") return last ? 6.0 * u * u : 0.5 * std::sin(std::numbers::pi * t);
    if (shape == "laugh") return 3.0 - 4.0 * t - 3.0 * u;
    if (shape == "giggle") return 5.0 - 5.0 * t - 2.0 * u;
    if (shape == "fall") return 3.0 - 7.0 * t;
    if (shape == "rise") return -2.0 + 7.0 * t;
    if (shape == "wobble") return 3.0 * std::sin(kTwoPi * 2.5 * t) - 2.0 * t;
    if (shape == "sing" || shape == "flat") return 0.0;
    throw RecipeError("unknown contour \"" + shape + "\"");
}

// Per-sample targets; smoothed before use, so steps here become glides in the sound.
struct Controls {
    // One entry per sample. The formants, fricCentre and pitch are in Hz; the others are levels.
    std::vector<float> f1, f2, f3, voiced, aspiration, frication, fricCentre, pitch;
    // The zeros matter: unfilled levels stay silent, and a pitch of 0 marks a sample still to be
    // given one.
    void Resize(size_t n) {
        for (auto* v : {&f1, &f2, &f3, &voiced, &aspiration, &frication, &fricCentre, &pitch})
            v->assign(n, 0.0f);
    }
};

void Smooth(std::vector<float>& v, double tau) {
    if (v.empty()) return;
    // tau is in seconds: after that time a step is about 63 % complete. For 0.012 s, or 529
    // samples, a is about 0.0019.
    const float a = static_cast<float>(1.0 - std::exp(-1.0 / (tau * kSampleRate)));
    // Starting from the first value avoids a glide up from zero at the beginning.
    float y = v[0];
    for (float& x : v) x = y += a * (x - y);
}

std::vector<std::string> SyllablesOf(const json& layer, Rng& rng) {
    std::vector<std::string> out;
    auto read = [](const json& list, const char* key) {
        if (!list.is_array() || list.empty())
            throw RecipeError(std::string("\"") + key + "\" must be a non-empty array");
        std::vector<std::string> v;
        for (const auto& s : list) {
            if (!s.is_string()) throw RecipeError(std::string("\"") + key + "\" must hold strings");
            v.push_back(s);
        }
        return v;
    };
    // A written list is used as it stands and draws nothing from the generator; only a pool is
    // picked from at random.
    if (layer.contains("syllables")) return read(layer["syllables"], "syllables");
    if (!layer.contains("pool")) throw RecipeError("a voice needs \"syllables\" or a \"pool\"");
    const auto pool = read(layer["pool"], "pool");
    int lo = 2, hi = 4;
    if (layer.contains("count")) {
        const json& c = layer["count"];
        if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() ||
            !c[1].is_number_integer())
            throw RecipeError("\"count\" must be [min, max]");
        lo = c[0];
        hi = c[1];
        if (lo < 1 || hi < lo)
            throw RecipeError("\"count\" must be [min, max] with 1 <= min <= max");
    }
    const int n = rng.Int(lo, hi);
    // One past the last index equals no pick, so the first syllable never counts as a repeat.
    size_t previous = pool.size();
    for (int i = 0; i < n; ++i) {
        size_t pick = static_cast<size_t>(rng.Int(0, static_cast<int>(pool.size()) - 1));
        // A repeat moves on to the next entry, wrapping round: in a pool of three, 2 after 2
        // becomes 0. A pool of one has to repeat.
        if (pick == previous && pool.size() > 1) pick = (pick + 1) % pool.size();
        out.push_back(pool[pick]);
        previous = pick;
    }
    // An accented last syllable gives the utterance a clear end.
    if (layer.value("accentLast", false))
        out.back()[0] = static_cast<char>(std::toupper(out.back()[0]));
    return out;
}

// A missing key gives an empty vector, which callers take as "not set". An empty array in the
// recipe throws, so callers can use % size() once they know the vector isn't empty.
std::vector<double> NumbersOf(const json& layer, const char* key) {
    std::vector<double> v;
    if (!layer.contains(key)) return v;
    if (!layer[key].is_array() || layer[key].empty())
        throw RecipeError(std::string("\"") + key + "\" must be a non-empty array");
    for (const auto& x : layer[key]) {
        if (!x.is_number()) throw RecipeError(std::string("\"") + key + "\" must hold numbers");
        v.push_back(x.get<double>());
    }
    return v;
}

}  // namespace

void AddVoice(Buffer& out, const json& layer, double clipSeconds, double pitchScale, Rng& rng) {
    const double start = ReadNumber(layer, "start", 0.0);
    if (start < 0 || start >= clipSeconds) throw RecipeError("\"start\" lies outside the clip");
    const std::vector<std::string> texts = SyllablesOf(layer, rng);
    std::vector<Syllable> syllables;
    // Parsing everything first means a bad syllable throws before any sound is added to the
    // buffer.
    for (const auto& t : texts) syllables.push_back(ParseSyllable(t));
    const std::vector<double> notes = NumbersOf(layer, "notes");
    const std::vector<double> durations = NumbersOf(layer, "durations");
    const double syllableSeconds = ReadNumber(layer, "syllable", 0.16);
    const double gapSeconds = ReadNumber(layer, "gap", 0.035);
    // The pitch scale moves the voice's pitch but not its formants; only "formantShift" moves
    // those.
    const double basePitch = ReadNumber(layer, "pitch", 330.0) * pitchScale;
    const double breath = std::clamp(ReadNumber(layer, "breath", 0.08), 0.0, 1.0);
    const double rough = std::clamp(ReadNumber(layer, "rough", 0.0), 0.0, 1.0);
    const double shift = ReadNumber(layer, "formantShift", 1.0);
    const double vibratoDepth = ReadNumber(layer, "vibrato", 0.25);
    const double gain = layer.contains("db") ? std::pow(10.0, ReadNumber(layer, "db", 0) / 20.0)
                                             : ReadNumber(layer, "gain", 1.0);
    const std::string contour = layer.value("contour", "happy");
    if (basePitch < 60 || basePitch > 1200)
        throw RecipeError("voice \"pitch\" must lie between 60 and 1200 Hz");

    // Lay out the syllables on a timeline of control targets.
    struct Span {
        long from, to;
        int syllable;
    };
    std::vector<Span> spans;
    std::vector<double> lengths;
    double total = 0;
    for (size_t i = 0; i < syllables.size(); ++i) {
        // Durations repeat when there are fewer than syllables: [0.1, 0.2] gives a third syllable
        // 0.1.
        double d = durations.empty() ? syllableSeconds : durations[i % durations.size()];
        // Lengths vary by up to 10 % either way, so a long vowel at 0.16 s lasts between about
        // 0.23 and 0.28 s.
        d *= rng.Range(0.9, 1.1) * (syllables[i].longVowel ? 1.6 : 1.0);
        lengths.push_back(d);
        total += d + gapSeconds;
    }
    // The extra 50 ms give the smoothed levels and the filters time to die away.
    const long count = std::lround((total + 0.05) * kSampleRate);
    Controls c;
    c.Resize(static_cast<size_t>(count));
    // Overwrites whatever was there, so the order of the fills below matters. Clamping keeps a
    // syllable that outgrew its planned length inside the tracks.
    auto fill = [&](std::vector<float>& v, double from, double to, double value) {
        const long a = std::clamp(std::lround(from * kSampleRate), 0L, count);
        const long b = std::clamp(std::lround(to * kSampleRate), 0L, count);
        for (long n = a; n < b; ++n) v[n] = static_cast<float>(value);
    };
    auto formants = [&](double from, double to, Formants f) {
        fill(c.f1, from, to, f.f1 * shift);
        fill(c.f2, from, to, f.f2 * shift);
        fill(c.f3, from, to, f.f3 * shift);
    };
    double t = 0;
    Formants previous = VowelFormants(syllables[0].vowel);
    // Gives every sample a usable formant first, so no stretch is left at 0 Hz.
    formants(0, total + 0.05, previous);
    std::vector<double> syllableStart;
    for (size_t i = 0; i < syllables.size(); ++i) {
        const Syllable& s = syllables[i];
        const double d = lengths[i];
        const double amp = s.accent ? 1.3 : 1.0;
        const Formants vowel = VowelFormants(s.vowel);
        syllableStart.push_back(t);
        double v = t;  // where the vowel begins
        const std::string& o = s.onset;
        auto burst = [&](double at, double centre, double len, double level) {
            fill(c.frication, at, at + len, level);
            fill(c.fricCentre, at, at + len, centre);
        };
        if (o == "b" || o == "d" || o == "g" || o == "p" || o == "t" || o == "k" || o == "ch" ||
            o == "j" || o == "ts") {
            const bool voicedStop = o == "b" || o == "d" || o == "g" || o == "j";
            const double centre = (o == "b" || o == "p")   ? 900
                                  : (o == "g" || o == "k") ? 2000
                                                           : 3800;
            // Closure: a murmur for voiced stops, silence for the others.
            if (voicedStop) fill(c.voiced, t, t + 0.03, 0.12 * amp);
            // Smoothing turns the step from these consonant targets to the vowel's into the glide
            // that helps tell b, d and g apart.
            formants(t, t + 0.045, {300, o == "b" ? 900.0 : o == "g" ? 2200.0 : 1800.0, 2700});
            burst(t + 0.03, centre, 0.015, 0.5);
            // A second, longer hiss runs from 40 to 90 ms and replaces the last 5 ms of the burst.
            if (o == "ch" || o == "j" || o == "ts")
                burst(t + 0.04, o == "ts" ? 5500 : 3000, 0.05, 0.35);
            if (!voicedStop) fill(c.aspiration, t + 0.045, t + 0.07, 0.35);
            // The voice sets in at 45 ms after a voiced stop and at 70 ms after the others, once
            // their puff of breath is over. "ch" and "ts" wait until 100 ms, past their hiss,
            // whereas in "j" voice and hiss overlap.
            v = t + (voicedStop ? 0.045 : 0.07);
            if (o == "ch" || o == "ts") v += 0.03;
        } else if (o == "m" || o == "n") {
            fill(c.voiced, t, t + 0.06, 0.45 * amp);
            formants(t, t + 0.06, {280, o == "m" ? 1000.0 : 1600.0, 2600});
            v = t + 0.06;
        } else if (o == "l" || o == "w" || o == "y" || o == "r" || o == "v") {
            const Formants glide = o == "l"   ? Formants{360, 1300, 2800}
                                   : o == "w" ? Formants{320, 750, 2400}
                                   : o == "y" ? Formants{300, 2600, 3300}
                                   : o == "r" ? Formants{380, 1250, 1800}
                                              : Formants{320, 1300, 2500};
            fill(c.voiced, t, t + 0.05, 0.7 * amp);
            formants(t, t + 0.05, glide);
            if (o == "v") burst(t, 4000, 0.05, 0.12);
            v = t + 0.05;
        } else if (o == "h") {
            // Breath through the coming vowel's own formants makes the h a whispered start of that
            // vowel.
            fill(c.aspiration, t, t + 0.06, 0.45);
            formants(t, t + 0.06, vowel);
            v = t + 0.06;
        } else if (o == "s" || o == "sh" || o == "f" || o == "z") {
            const double centre = o == "s" || o == "z" ? 6500 : o == "sh" ? 3000 : 4500;
            burst(t, centre, 0.07, o == "f" ? 0.15 : 0.28);
            if (o == "z") fill(c.voiced, t, t + 0.07, 0.3 * amp);
            v = t + 0.07;
        }
        // At least 60 ms follow the onset, even if the syllable was planned shorter: "ch" with d =
        // 0.12 ends at 0.16.
        double end = std::max(v + 0.06, t + d);
        // A coda takes the last 60 ms of the syllable rather than lengthening it.
        double vowelEnd = s.coda ? end - 0.06 : end;
        fill(c.voiced, v, vowelEnd, amp);
        fill(c.aspiration, v, vowelEnd, breath);
        if (s.vowel2) {
            const double mid = v + (vowelEnd - v) * 0.45;
            formants(v, mid, vowel);
            formants(mid, end, VowelFormants(s.vowel2));
            previous = VowelFormants(s.vowel2);
        } else {
            formants(v, end, vowel);
            previous = vowel;
        }
        // Must follow the vowel's formants, which were filled up to end and are partly replaced
        // here.
        if (s.coda == 'm' || s.coda == 'n') {
            fill(c.voiced, vowelEnd, end, 0.45 * amp);
            formants(vowelEnd, end, {280, s.coda == 'm' ? 1000.0 : 1600.0, 2600});
        } else if (s.coda == 's') {
            burst(vowelEnd, 6500, 0.06, 0.22);
        } else if (s.coda) {
            // A closing stop: the voice breaks off and releases softly.
            burst(vowelEnd + 0.035, s.coda == 'p' ? 900 : s.coda == 'k' ? 2000 : 3800, 0.012, 0.3);
        }
        // Records the real start and end, since the minimum above may have stretched the syllable
        // beyond lengths[i].
        spans.push_back(
            {std::lround(t * kSampleRate), std::lround(end * kSampleRate), static_cast<int>(i)});
        t = end + gapSeconds;
        // Holds the last vowel's shape through the gap, so the fading voice doesn't change colour.
        formants(end, end + gapSeconds, previous);
    }
    const double spoken = t;

    // Pitch: the mood's contour, the written notes, a little wander per syllable, then vibrato.
    std::vector<double> wander;
    for (size_t i = 0; i < syllables.size(); ++i) wander.push_back(rng.Range(-0.4, 0.4));
    for (const Span& s : spans) {
        // Each span also covers the gap behind it, where u stays at 1, so the pitch holds its
        // course while the voice fades.
        const long to = std::min(count, s.to + std::lround(gapSeconds * kSampleRate));
        for (long n = s.from; n < to; ++n) {
            const double u =
                std::clamp(static_cast<double>(n - s.from) / std::max(1L, s.to - s.from), 0.0, 1.0);
            const double tt = static_cast<double>(n) / (spoken * kSampleRate);
            double st = Contour(contour, tt, s.syllable, static_cast<int>(syllables.size()), u) +
                        wander[s.syllable];
            // Notes here are semitone offsets on top of the contour and repeat as needed. With
            // pitch 330 and [0, 4, 7], the third syllable lies near 494 Hz under "sing", before
            // wander and accent.
            if (!notes.empty()) st += notes[s.syllable % notes.size()];
            if (syllables[s.syllable].accent) st += 1.0;
            c.pitch[n] = static_cast<float>(basePitch * Semitones(st));
        }
    }
    // Samples after the last span take over the previous pitch. A 0 left here would drag the
    // smoothed pitch down, and the loop below divides by f0.
    for (long n = 0; n < count; ++n)
        if (c.pitch[n] == 0) c.pitch[n] = n > 0 ? c.pitch[n - 1] : static_cast<float>(basePitch);
    Smooth(c.pitch, 0.012);
    Smooth(c.f1, 0.012);
    Smooth(c.f2, 0.012);
    Smooth(c.f3, 0.012);
    Smooth(c.voiced, 0.006);
    Smooth(c.aspiration, 0.005);
    // Hiss needs a short time constant, as a burst of 12 to 15 ms would be blurred away by the 12
    // ms used for the formants.
    Smooth(c.frication, 0.003);
    Smooth(c.fricCentre, 0.002);

    // Source and filters.
    Svf r1, r2, r3, fric, soften;
    soften.Set(6500, 0.6);
    const long offset = std::lround(start * kSampleRate);
    double phase = 0, previousFlow = 0;
    int period = 0;
    const double dt = 1.0 / kSampleRate;
    for (long n = 0; n < count; ++n) {
        // The depth is in semitones; the default 0.25 moves the pitch by about 1.5 % each way.
        const double f0 = c.pitch[n] * Semitones(vibratoDepth * std::sin(kTwoPi * 5.2 * n * dt));
        phase += f0 * dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            ++period;
        }
        // Glottal flow: a smooth opening, a quicker closing, then a closed phase.
        constexpr double kOpen = 0.4, kClose = 0.2;
        double flow = 0;
        // The flow rises over the first 40 % of a cycle, falls over the next 20 % and rests for
        // the remainder. The fall ends at its steepest, and that sharp corner is what rings the
        // formants.
        if (phase < kOpen)
            flow = 0.5 - 0.5 * std::cos(std::numbers::pi * phase / kOpen);
        else if (phase < kOpen + kClose)
            flow = std::cos(0.5 * std::numbers::pi * (phase - kOpen) / kClose);
        // The filters are driven by the change in flow. A lower pitch spreads the same change over
        // more samples, so scaling by samples per cycle keeps the level even: 100 at 441 Hz, 200
        // at 220.5 Hz.
        double excitation = (flow - previousFlow) * (kSampleRate / f0) * 0.15;
        previousFlow = flow;
        // Weakening every second cycle adds a growl an octave below; a roughness of 0.5 leaves
        // those cycles at 0.65.
        if (rough > 0 && (period & 1)) excitation *= 1.0 - rough * 0.7;
        const double noise = rng.Noise();
        const double source = excitation * c.voiced[n] + noise * c.aspiration[n] * 0.5;
        // Retuning every 8 samples follows the glides without three or more tangents per sample,
        // and n = 0 tunes the filters before their first use.
        if (n % 8 == 0) {
            // Dividing the centre by a width in Hz keeps the bandwidth constant as the formant
            // moves: 900 Hz gives a q of 10, still 90 Hz wide.
            r1.Set(c.f1[n], c.f1[n] / 90.0);
            r2.Set(c.f2[n], c.f2[n] / 120.0);
            r3.Set(c.f3[n], c.f3[n] / 180.0);
            // Where there is no hiss the centre track rests at 0, so a fixed 3000 Hz stands in.
            fric.Set(c.fricCentre[n] > 100 ? c.fricCentre[n] : 3000.0, 1.5);
        }
        double v = r1.Process(static_cast<float>(source), Svf::Mode::Band) +
                   0.55 * r2.Process(static_cast<float>(source), Svf::Mode::Band) +
                   0.25 * r3.Process(static_cast<float>(source), Svf::Mode::Band);
        // Hiss uses a fresh random value and joins after the formant filters, so the vowel shape
        // doesn't colour it.
        v += 0.5 * fric.Process(static_cast<float>(rng.Noise() * c.frication[n]), Svf::Mode::Band);
        v = soften.Process(static_cast<float>(v), Svf::Mode::Low);
        const long at = offset + n;
        // Speech that runs past the end of the clip is cut off.
        if (at >= 0 && at < static_cast<long>(out.size())) out[at] += static_cast<float>(v * gain);
    }
}

}  // namespace assetbake::sound
