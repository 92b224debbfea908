/*
 * Measures a clip in dB and brings it to a target level. Master works in a fixed order: it removes
 * the mean, trims and fades clips that do not loop, and only then calls Measure, so that the gain
 * rests on the samples that remain. One gain applies to the whole clip, with no compression or
 * limiting.
 */
#include "tools/assetbake/sound/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetbake::sound {

namespace {

constexpr double kFadeIn = 0.002;
constexpr double kFadeOut = 0.012;
constexpr double kWindow = 0.01;

// Zero has no logarithm, so it maps to a floor of -200. Full scale, 1.0, gives 0 and 0.5 gives
// about -6.
double ToDb(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -200.0;
}

}  // namespace

Levels Measure(const Buffer& samples) {
    Levels l;
    if (samples.empty()) return l;
    double peak = 0, sum = 0;
    for (float s : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        sum += static_cast<double>(s) * s;
    }
    l.peakDb = ToDb(peak);
    l.rmsDb = ToDb(std::sqrt(sum / samples.size()));
    const size_t window = static_cast<size_t>(kWindow * kSampleRate);
    std::vector<double> energies;
    for (size_t i = 0; i + window <= samples.size(); i += window) {
        double e = 0;
        for (size_t j = i; j < i + window; ++j) e += static_cast<double>(samples[j]) * samples[j];
        energies.push_back(e / window);
    }
    // A clip shorter than one window counts as a single window. In longer clips an incomplete last
    // window is ignored.
    if (energies.empty()) energies.push_back(sum / samples.size());
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double active = 0;
    size_t count = 0;
    for (double e : energies)
        if (e >= loudest * 1e-3) active += e, ++count;
    // Energies are squares, so the factor 1e-3 above is 30 dB. Pauses thus do not pull the figure
    // down.
    l.activeRmsDb = ToDb(std::sqrt(active / std::max<size_t>(1, count)));
    return l;
}

void Master(Buffer& samples, const MasterSettings& settings) {
    if (samples.empty()) throw RecipeError("the clip is empty");
    double mean = 0;
    for (float s : samples) mean += s;
    mean /= samples.size();
    for (float& s : samples) s -= static_cast<float>(mean);

    double peak = 0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    // Checked after the mean is gone, so a constant offset counts as silence too. It also keeps
    // the gain from becoming huge.
    if (peak < 1e-6) throw RecipeError("the clip is silent");

    if (!settings.loop) {
        // Trailing silence only costs memory; keep a little past the last audible sample.
        size_t last = samples.size();
        while (last > 0 && std::fabs(samples[last - 1]) < peak * 3e-4) --last;
        last = std::min(samples.size(), last + static_cast<size_t>(0.02 * kSampleRate));
        // The clip keeps room for both fades plus one sample, so they never overlap or index
        // outside it; a shorter clip is padded with zeros.
        samples.resize(
            std::max<size_t>(last, static_cast<size_t>((kFadeIn + kFadeOut) * kSampleRate) + 1));
        const size_t in = static_cast<size_t>(kFadeIn * kSampleRate);
        const size_t out = static_cast<size_t>(kFadeOut * kSampleRate);
        for (size_t i = 0; i < in; ++i)
            samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
        for (size_t i = 0; i < out; ++i)
            samples[samples.size() - 1 - i] *=
                static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
    }

    const Levels before = Measure(samples);
    const double toPeak = settings.peakDb - before.peakDb;
    const double toRms = settings.rmsDb - before.activeRmsDb;
    // The smaller gain wins. With the default targets, a clip at peak -10 and active level -20
    // could rise 7 or 2 dB, so it gets 2 dB, a factor of about 1.26.
    const double gain = std::pow(10.0, std::min(toPeak, toRms) / 20.0);
    for (float& s : samples) s = static_cast<float>(s * gain);
}

}  // namespace assetbake::sound
