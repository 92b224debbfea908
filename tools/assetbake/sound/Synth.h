#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetbake::sound {

constexpr int kSampleRate = 44100;
using Buffer = std::vector<float>;

// A recipe that cannot be rendered; the message names the field at fault.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Small seeded generator, so that a recipe renders to the same bytes on every machine.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (state == 0) state = 1;
    }
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }
    float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

  private:
    uint64_t state;
};

// A value that may glide from a start to an end over a layer: a number or [from, to].
struct Sweep {
    double from = 0;
    double to = 0;
    double At(double t01, bool exponential) const;
};

Sweep ReadSweep(const nlohmann::json& layer, const char* key, double fallback);
double ReadNumber(const nlohmann::json& j, const char* key, double fallback);

// Attack ramp, exponential decay (time constant; 0 holds the level) and a release ramp at the end.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
    double At(double t, double length) const;
};
Envelope ReadEnvelope(const nlohmann::json& layer);

// Zero-delay state-variable filter; stable while the cutoff glides.
class Svf {
  public:
    enum class Mode { Low, Band, High };
    void Set(double cutoffHz, double q);
    float Process(float in, Mode mode);

  private:
    double a1 = 0, a2 = 0, a3 = 0, k = 1;
    double ic1 = 0, ic2 = 0;
};
Svf::Mode ReadFilterMode(const std::string& name);

double NoteFrequency(const std::string& note);  // "A4" -> 440, "C#5", "Bb3"; throws on nonsense
double Semitones(double st);                    // frequency ratio of st semitones

// Renders a whole clip recipe (one variant) to floating-point samples, before loudness treatment.
Buffer RenderClip(const nlohmann::json& recipe, uint64_t seed);

}  // namespace assetbake::sound
