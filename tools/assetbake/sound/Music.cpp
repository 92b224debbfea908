/*
 * Composes and renders a piece of music from a JSON recipe and a seed. RenderMusic checks the
 * recipe, parses the chords, sizes the buffer from the form and then walks the form, adding
 * melody, bass, chords and percussion through AddNote. MakeMelody runs when a section name first
 * occurs, and repeats reuse its notes. One Rng serves the melodies, the loudness variation and the
 * noise, so adding, removing or reordering a draw changes everything after it. Notes wrap past the
 * end, which lets the piece loop.
 */
#include "tools/assetbake/sound/Music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tools/assetbake/sound/Instruments.h"

namespace assetbake::sound {

namespace {

using nlohmann::json;

// Tones are pitch classes from 0 to 11 with the root first, not sorted: "Am" gives 9, 0, 4.
struct Chord {
    int root = 0;  // pitch class, C = 0
    std::vector<int> tones;
};

// Reads a letter and at most one accidental, and leaves pos at the first unread character, so the
// caller decides whether more may follow.
int PitchClass(const std::string& text, size_t& pos) {
    static const int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};
    if (text.empty() || text[0] < 'A' || text[0] > 'G')
        throw RecipeError("bad chord or key \"" + text + "\"");
    int pc = kOffsets[text[0] - 'A'];
    pos = 1;
    if (pos < text.size() && text[pos] == '#')
        ++pc, ++pos;
    else if (pos < text.size() && text[pos] == 'b')
        --pc, ++pos;
    // Wraps the two edge cases: "Cb" is -1 and becomes 11, "B#" is 12 and becomes 0.
    return (pc + 12) % 12;
}

Chord ParseChord(const std::string& text) {
    size_t pos = 0;
    Chord c;
    c.root = PitchClass(text, pos);
    bool minor = false, seventh = false;
    if (pos < text.size() && text[pos] == 'm') minor = true, ++pos;
    if (pos < text.size() && text[pos] == '7') seventh = true, ++pos;
    // Only "m" and then "7" may follow the root, so "Cmaj7" is refused at its "a".
    if (pos != text.size()) throw RecipeError("bad chord \"" + text + "\"");
    c.tones = {0, minor ? 3 : 4, 7};
    if (seventh) c.tones.push_back(minor ? 10 : 10);
    for (int& t : c.tones) t = (t + c.root) % 12;
    return c;
}

double MidiFrequency(int midi) {
    return 440.0 * Semitones(midi - 69);
}

bool InChord(const Chord& c, int midi) {
    // The double modulo keeps the pitch class within 0 to 11 for a negative number too.
    return std::find(c.tones.begin(), c.tones.end(), ((midi % 12) + 12) % 12) != c.tones.end();
}

// Slots count from the start of the section, not of the piece, so that one melody can be placed at
// each occurrence: slot 4 of the third bar is 20.
struct Note {
    int slot;    // eighth within the section
    int length;  // in eighths
    int midi;
};

// Onset patterns of one bar in eighths; cheerful, mostly on the beat.
const int kRhythms[][8] = {{1, 0, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 0, 0},
                           {1, 1, 1, 0, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 0},
                           {1, 0, 1, 0, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 0, 0, 0}};
// The last bar lands on the tonic and then picks up into the next phrase, which also carries the
// loop round.
constexpr int kCadence[8] = {1, 0, 1, 0, 1, 0, 1, 1};

std::vector<Note> MakeMelody(const std::vector<Chord>& bars, const std::vector<int>& scale,
                             int tonicIndex, Rng& rng) {
    // A two-bar motif repeated with a different answer, then a cadence on the tonic.
    const int a = rng.Int(0, 5), b = rng.Int(0, 5), c = rng.Int(0, 5);
    // The plan covers eight bars. A longer section starts it again, and a shorter one never
    // reaches the cadence rhythm. The three draws may coincide.
    const int* plan[8] = {kRhythms[a], kRhythms[b], kRhythms[a], kRhythms[c],
                          kRhythms[a], kRhythms[b], kRhythms[c], kCadence};
    std::vector<Note> notes;
    // The index is a position in scale, not a pitch; the walk sets out from two scale steps above
    // the tonic.
    int index = tonicIndex + 2;
    int direction = 1;
    const int barCount = static_cast<int>(bars.size());
    for (int bar = 0; bar < barCount; ++bar) {
        const int* rhythm = plan[bar % 8];
        for (int slot = 0; slot < 8; ++slot) {
            if (!rhythm[slot]) continue;
            if (rng.Uniform() < 0.3) direction = -direction;
            int step = rng.Uniform() < 0.7 ? 1 : 2;
            // Overall, about 60 percent of the moves are one step, 25 percent are two and 15
            // percent repeat the note.
            if (rng.Uniform() < 0.15) step = 0;
            index += direction * step;
            // The walk turns back one step short of either end of the scale, so index stays valid
            // for the lookups below.
            if (index < 1) index = 1, direction = 1;
            if (index > static_cast<int>(scale.size()) - 2)
                index = static_cast<int>(scale.size()) - 2, direction = -1;
            if (slot % 4 == 0) {
                // Strong beats land on a tone of the chord.
                for (int d = 0; d < 4; ++d) {
                    // Searches outwards up to three scale steps, first in the walking direction,
                    // then against it. On F over a C chord while rising, one step up finds G. If
                    // no tone is near, the note stays where it is.
                    if (InChord(bars[bar], scale[index])) break;
                    if (index + direction * d >= 0 &&
                        index + direction * d < static_cast<int>(scale.size()) &&
                        InChord(bars[bar], scale[index + direction * d])) {
                        index += direction * d;
                        break;
                    }
                    if (index - direction * d >= 0 &&
                        index - direction * d < static_cast<int>(scale.size()) &&
                        InChord(bars[bar], scale[index - direction * d])) {
                        index -= direction * d;
                        break;
                    }
                }
            }
            const bool finalNote = bar == barCount - 1 && slot == 4;
            // Overrides the chord search, so the section comes to rest on the tonic even when the
            // last chord lacks it. Each rhythm has an onset in slot 4, so this note exists in
            // every section.
            if (finalNote) index = tonicIndex;
            notes.push_back({bar * 8 + slot, 1, scale[index]});
        }
    }
    for (size_t i = 0; i < notes.size(); ++i) {
        // A note lasts until the next onset, across bar lines too, and the last one until the
        // section ends. Onsets at 0, 2 and 3 give lengths 2 and 1 for the first two.
        const int next = i + 1 < notes.size() ? notes[i + 1].slot : barCount * 8;
        notes[i].length = next - notes[i].slot;
    }
    return notes;
}

double MixOf(const json& recipe, const char* key, double fallback) {
    if (!recipe.contains("mix")) return fallback;
    return ReadNumber(recipe["mix"], key, fallback);
}

}  // namespace

Buffer RenderMusic(const json& recipe, uint64_t seed) {
    const double bpm = ReadNumber(recipe, "bpm", 105.0);
    if (bpm < 40 || bpm > 240) throw RecipeError("\"bpm\" must lie between 40 and 240");
    if (!recipe.contains("sections") || !recipe["sections"].is_object())
        throw RecipeError("music needs \"sections\": name -> chords, one per bar");
    if (!recipe.contains("form") || !recipe["form"].is_array() || recipe["form"].empty())
        throw RecipeError("music needs a non-empty \"form\" of section names");
    const std::string keyText = recipe.value("key", "C");
    size_t pos = 0;
    const int key = PitchClass(keyText, pos);
    // The key is a bare note name, since the melody uses a major scale: "Am" is refused.
    if (pos != keyText.size()) throw RecipeError("bad key \"" + keyText + "\"");

    std::map<std::string, std::vector<Chord>> sections;
    for (const auto& [name, chords] : recipe["sections"].items()) {
        if (!chords.is_array() || chords.empty())
            throw RecipeError("section \"" + name + "\" needs chords");
        for (const auto& c : chords) {
            if (!c.is_string()) throw RecipeError("section \"" + name + "\" must list chord names");
            sections[name].push_back(ParseChord(c));
        }
    }
    std::vector<std::string> form;
    size_t bars = 0;
    for (const auto& s : recipe["form"]) {
        if (!s.is_string() || !sections.count(s))
            throw RecipeError("\"form\" names an unknown section");
        form.push_back(s);
        // Repeats count each time, so this is the length of the whole piece in bars.
        bars += sections[s].size();
    }

    const Instrument lead = ReadInstrument(recipe.value("melody", "marimba"));
    const Instrument counter = ReadInstrument(recipe.value("counter", "bell"));
    const Instrument comp = ReadInstrument(recipe.value("chords", "pluck"));
    // The beat is a quarter note, so at 120 bpm an eighth lasts 0.25 s.
    const double samplesPerEighth = 60.0 * kSampleRate / bpm / 2.0;
    const long total = std::lround(bars * 8 * samplesPerEighth);
    // Checked before the buffer is allocated, since a long form could ask for a great deal of
    // memory.
    if (total > 300L * kSampleRate) throw RecipeError("music longer than 5 minutes");
    Buffer out(static_cast<size_t>(total), 0.0f);
    Rng rng(seed);

    // Scale tones from the key's fourth octave up two octaves, for the melody.
    std::vector<int> scale;
    static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    // Going up by pitch keeps scale sorted, which the stepwise walk relies on. The range is fixed
    // at 62 to 86, whatever the key.
    for (int midi = 62; midi <= 86; ++midi)
        for (int d : kMajor)
            if ((midi - key - d) % 12 == 0) scale.push_back(midi);
    int tonicIndex = 0;
    // Takes the first tonic from 70 up, which leaves room to walk below it: 72 in C, but 81 in A,
    // where 69 is just too low.
    for (size_t i = 0; i < scale.size(); ++i)
        if ((scale[i] - key) % 12 == 0 && scale[i] >= 70) {
            tonicIndex = static_cast<int>(i);
            break;
        }

    std::map<std::string, std::vector<Note>> melodies;
    std::map<std::string, int> seen;
    const double eighth = samplesPerEighth / kSampleRate;
    auto at = [&](size_t bar, double eighths) {
        // Positions are computed from the bar number and rounded once, so rounding errors do not
        // add up over the piece.
        return std::lround((bar * 8 + eighths) * samplesPerEighth);
    };
    auto humanise = [&](double v) { return v * rng.Range(0.88, 1.0); };
    size_t firstBar = 0;
    for (const std::string& name : form) {
        const auto& chords = sections[name];
        // Made once for each name, so a section returns with the same tune and only its loudness
        // and noise differ.
        if (!melodies.count(name)) melodies[name] = MakeMelody(chords, scale, tonicIndex, rng);
        const int occurrence = seen[name]++;
        // Sounding for 0.9 of the written length leaves a small gap before the next note.
        for (const Note& n : melodies[name])
            AddNote(out, true, lead, at(firstBar, n.slot), MidiFrequency(n.midi),
                    n.length * eighth * 0.9, humanise(MixOf(recipe, "melody", 0.9)), rng);
        for (size_t b = 0; b < chords.size(); ++b) {
            const size_t bar = firstBar + b;
            const Chord& c = chords[b];
            // 36 % 12 is zero, so the root lands in 36 to 47, and the next line lifts anything
            // under 41 by an octave. The result lies in 41 to 52: C gives 48, F 41 and E 52.
            int bassRoot = 36 + ((c.root - 36 % 12) % 12 + 12) % 12;
            if (bassRoot < 41) bassRoot += 12;
            const double bass = MixOf(recipe, "bass", 0.7);
            AddNote(out, true, Instrument::Bass, at(bar, 0), MidiFrequency(bassRoot), eighth * 3.5,
                    humanise(bass), rng);
            // The second half of the bar plays the fifth, above if it stays within 55 and
            // otherwise an octave lower. A root of 48 gives 55, while 50 gives 45.
            AddNote(out, true, Instrument::Bass, at(bar, 4),
                    MidiFrequency(bassRoot + 7 > 55 ? bassRoot - 5 : bassRoot + 7), eighth * 3.5,
                    humanise(bass * 0.85), rng);
            // Off-beat chords around middle C.
            for (int beat : {2, 6}) {
                for (int tone : c.tones) {
                    int midi = 60 + ((tone - 60 % 12) % 12 + 12) % 12;
                    // Folds the tones into 56 to 67, so successive chords stay close together: A
                    // becomes 57, not 69.
                    if (midi > 67) midi -= 12;
                    AddNote(out, true, comp, at(bar, beat), MidiFrequency(midi), eighth * 1.6,
                            humanise(MixOf(recipe, "chords", 0.3)), rng);
                }
            }
            // A repeated section gets a bell line on top, so the loop does not sound like a copy.
            if (occurrence > 0) {
                // The first repeat takes the second chord tone, the next the third, and so on
                // round the chord. The line below folds it into 80 to 91, above most of the
                // melody's range.
                int midi = 84 + ((c.tones[occurrence % c.tones.size()] - 84 % 12) % 12 + 12) % 12;
                if (midi > 91) midi -= 12;
                AddNote(out, true, counter, at(bar, 0), MidiFrequency(midi), eighth * 4,
                        humanise(MixOf(recipe, "counter", 0.25)), rng);
            }
            const double kick = MixOf(recipe, "kick", 0.5);
            AddNote(out, true, Instrument::Kick, at(bar, 0), 0, eighth, humanise(kick), rng);
            AddNote(out, true, Instrument::Kick, at(bar, 4), 0, eighth, humanise(kick * 0.8), rng);
            for (int beat : {2, 6})
                AddNote(out, true, Instrument::Clap, at(bar, beat), 0, eighth,
                        humanise(MixOf(recipe, "clap", 0.2)), rng);
            // Off-beat eighths are the louder ones: with the default mix they get 0.12 and the
            // others 0.072, before the random variation.
            for (int e = 0; e < 8; ++e)
                AddNote(out, true, Instrument::Shaker, at(bar, e), 0, eighth * 0.5,
                        humanise(MixOf(recipe, "shaker", 0.12) * (e % 2 ? 1.0 : 0.6)), rng);
        }
        // Moves on only after all voices of the section are placed, since each one counts its bars
        // from here.
        firstBar += chords.size();
    }
    return out;
}

}  // namespace assetbake::sound
