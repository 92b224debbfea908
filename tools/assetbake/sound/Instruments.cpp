/*
 * Synthesises single notes sample by sample and adds them to a buffer. AddNote chooses the
 * oscillator, decay and filter by instrument, while TailOf fixes how far the sound runs past the
 * written length. Ramp and Release multiply into every voice, so a note starts from zero and ends
 * at zero without a click. The caller's Rng advances only for the clap, shaker and tick, one draw
 * a sample, so the order of notes affects the noise of later ones.
 */
#include "tools/assetbake/sound/Instruments.h"

#include <cmath>
#include <numbers>

namespace assetbake::sound {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// How long each instrument rings after its note ends, in seconds.
double TailOf(Instrument instrument) {
    // The drums, tick and pop share the default, which outlasts their fast decays.
    switch (instrument) {
        case Instrument::Bell:
            return 1.6;
        case Instrument::Marimba:
            return 0.7;
        case Instrument::Pluck:
            return 0.6;
        case Instrument::Bass:
            return 0.12;
        case Instrument::Soft:
            return 0.15;
        case Instrument::Whistle:
            return 0.1;
        case Instrument::Brass:
            return 0.12;
        default:
            return 0.35;
    }
}

// Raised cosine from 0 at t = 0 through 0.5 at half the attack to 1. Testing attack first avoids a
// division by zero.
double Ramp(double t, double attack) {
    return attack <= 0 || t >= attack ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
}

// Release ramp over the last `release` seconds of a note that sounds for `length` seconds.
double Release(double t, double length, double release) {
    // For a length of 1.0 and a release of 0.1, the factor is 1 up to t = 0.9, 0.5 at 0.95 and 0
    // from 1.0 on.
    if (t >= length) return 0;
    if (t <= length - release) return 1;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (length - release)) / release);
}

}  // namespace

Instrument ReadInstrument(const std::string& name) {
    // Names match exactly, in lower case. A new instrument needs an entry here as well as a case
    // in AddNote, or its notes stay silent.
    static const std::pair<const char*, Instrument> kNames[] = {
        {"bell", Instrument::Bell},   {"marimba", Instrument::Marimba},
        {"pluck", Instrument::Pluck}, {"bass", Instrument::Bass},
        {"soft", Instrument::Soft},   {"whistle", Instrument::Whistle},
        {"brass", Instrument::Brass}, {"kick", Instrument::Kick},
        {"clap", Instrument::Clap},   {"shaker", Instrument::Shaker},
        {"tick", Instrument::Tick},   {"pop", Instrument::Pop}};
    for (const auto& [n, i] : kNames)
        if (name == n) return i;
    throw RecipeError("unknown instrument \"" + name + "\"");
}

void AddNote(Buffer& out, bool wrap, Instrument instrument, long startSample, double freq,
             double seconds, double velocity, Rng& rng) {
    // With wrap set, a size of zero would make the modulo below divide by zero.
    if (out.empty()) return;
    const double dt = 1.0 / kSampleRate;
    const double total = seconds + TailOf(instrument);
    const long count = static_cast<long>(total * kSampleRate);
    const long size = static_cast<long>(out.size());
    Svf filter;
    // Only the three noise voices set the filter, once before the loop; the others never run it.
    switch (instrument) {
        case Instrument::Clap:
            filter.Set(1700, 1.2);
            break;
        case Instrument::Shaker:
            filter.Set(7000, 0.8);
            break;
        case Instrument::Tick:
            filter.Set(3200, 2.0);
            break;
        default:
            break;
    }
    // Phases count cycles, not radians. Voices with a moving pitch sum f * dt, because sin(2 * pi
    // * f * t) with a changing f would give the wrong pitch.
    double phase = 0, phase2 = 0;
    for (long i = 0; i < count; ++i) {
        long at = startSample + i;
        if (wrap) {
            // C++ keeps the sign of the dividend: position -3 in a buffer of 10 stays -3, and
            // adding the size gives 7. A note longer than the buffer goes round more than once.
            at %= size;
            if (at < 0) at += size;
        } else if (at < 0) {
            // Samples before the buffer are skipped, but t still counts from the note's start, so
            // the envelope enters partway. Past the end nothing more can land, hence the break
            // there.
            continue;
        } else if (at >= size) {
            break;
        }
        const double t = i * dt;
        double v = 0;
        switch (instrument) {
            case Instrument::Bell: {
                // Two-operator FM with a fading index: bright strike, pure ring.
                const double index = 2.2 * std::exp(-t / 0.25) + 0.3;
                // The modulator runs an octave above the note. The index falls from 2.5 at the
                // strike towards 0.3.
                const double mod = std::sin(kTwoPi * freq * 2.0 * t);
                v = std::sin(kTwoPi * freq * t + index * mod) * std::exp(-t / 0.55) +
                    0.25 * std::sin(kTwoPi * freq * 3.0 * t) * std::exp(-t / 0.18);
                v *= Ramp(t, 0.002) * Release(t, total, 0.08);
                break;
            }
            case Instrument::Marimba: {
                // The partials at 4 and 9.8 times the pitch die within hundredths of a second and
                // form the knock; the fundamental carries the ring.
                v = std::sin(kTwoPi * freq * t) * std::exp(-t / 0.28) +
                    0.35 * std::sin(kTwoPi * freq * 4.0 * t) * std::exp(-t / 0.04) +
                    0.08 * std::sin(kTwoPi * freq * 9.8 * t) * std::exp(-t / 0.015);
                v *= Ramp(t, 0.002) * Release(t, total, 0.05);
                break;
            }
            case Instrument::Pluck: {
                for (int h = 1; h <= 6; ++h) {
                    // Partials above 12 kHz are left out: a 3000 Hz note keeps four of its six.
                    if (freq * h > 12000) break;
                    // Higher partials start weaker and fade faster: the decay rate is 6.5 per
                    // second for the first and 26.5 for the sixth.
                    v += std::sin(kTwoPi * freq * h * t) * std::exp(-t * (2.5 + 4.0 * h)) / h;
                }
                v *= Ramp(t, 0.003) * Release(t, total, 0.05);
                break;
            }
            case Instrument::Bass: {
                v = std::sin(kTwoPi * freq * t) +
                    0.3 * std::sin(kTwoPi * freq * 2.0 * t) * std::exp(-t / 0.15);
                v *= Ramp(t, 0.006) * std::exp(-t / 0.6) * Release(t, total, 0.1);
                break;
            }
            case Instrument::Soft:
            case Instrument::Whistle: {
                const double vib =
                    1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.15);
                // The vibrato reaches 0.4 percent at 5.5 Hz and fades in over the first 0.15 s, so
                // short notes stay nearly straight.
                phase += freq * vib * dt;
                const double p = phase - std::floor(phase);
                // The soft voice is mostly a triangle: p = 0 gives -1, 0.5 gives 1, and it returns
                // to -1 as p nears 1.
                if (instrument == Instrument::Soft)
                    v = (p < 0.5 ? 4 * p - 1 : 3 - 4 * p) * 0.8 + 0.2 * std::sin(kTwoPi * p);
                else
                    v = std::sin(kTwoPi * p);
                v *= Ramp(t, 0.025) * Release(t, total, 0.12);
                break;
            }
            case Instrument::Brass: {
                // Brightness follows the attack, like a soft horn.
                const double bright = 0.35 + 0.65 * std::exp(-t / 0.12);
                phase += freq * dt;
                for (int h = 1; h <= 8; ++h) {
                    if (freq * h > 9000) break;
                    // At the start bright is 1 and partials fall as 1/h. Near its floor of 0.35
                    // the third has only 0.35 * 0.35 / 3, about 0.04.
                    v += std::sin(kTwoPi * h * phase) * std::pow(bright, h - 1) / h;
                }
                v *= 0.8 * Ramp(t, 0.03) * Release(t, total, 0.1);
                break;
            }
            case Instrument::Kick: {
                // The pitch drops from 158 Hz towards 48 Hz. freq is not used here, nor by the
                // clap and shaker, so callers may pass 0.
                const double f = 48.0 + 110.0 * std::exp(-t / 0.03);
                phase += f * dt;
                v = std::sin(kTwoPi * phase) * std::exp(-t / 0.11) * Ramp(t, 0.002) *
                    Release(t, total, 0.05);
                break;
            }
            case Instrument::Clap: {
                v = filter.Process(rng.Noise(), Svf::Mode::Band) * 1.6 * std::exp(-t / 0.045) +
                    0.4 * std::sin(kTwoPi * 210.0 * t) * std::exp(-t / 0.03);
                v *= Ramp(t, 0.002) * Release(t, total, 0.05);
                break;
            }
            case Instrument::Shaker: {
                v = filter.Process(rng.Noise(), Svf::Mode::High) * Ramp(t, 0.008) *
                    std::exp(-t / 0.03) * Release(t, total, 0.05);
                break;
            }
            case Instrument::Tick: {
                v = 0.6 * std::sin(kTwoPi * freq * t) * std::exp(-t / 0.012) +
                    0.5 * filter.Process(rng.Noise(), Svf::Mode::Band) * std::exp(-t / 0.006);
                v *= Ramp(t, 0.001) * Release(t, total, 0.02);
                break;
            }
            case Instrument::Pop: {
                // A bubble: the pitch jumps up as it bursts.
                const double f = freq * (1.0 + 0.8 * (1.0 - std::exp(-t / 0.025)));
                // The pitch climbs from freq towards 1.8 times freq.
                phase2 += f * dt;
                v = std::sin(kTwoPi * phase2) * std::exp(-t / 0.05) * Ramp(t, 0.002) *
                    Release(t, total, 0.03);
                break;
            }
        }
        // Notes are summed and not clipped, so overlapping ones can pass full scale.
        out[at] += static_cast<float>(v * velocity);
    }
}

}  // namespace assetbake::sound
