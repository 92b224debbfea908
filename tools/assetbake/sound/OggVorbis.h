#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetbake::sound {

// The browser's copy of every sound: Ogg Vorbis, which every browser's own audio decoder reads.
//
// Quality 0.6 (the encoder's scale runs from -0.1 to 1) keeps voices, clicks and the music clean
// at a seventh of the WAV's size. Lossy coding shifts a clip's loudness a little (noise bursts
// lose a few tenths of a dB with their highest frequencies; a pure tone may land half a dB off at
// lower qualities), so each copy is decoded again here and, where its sounding RMS moved by more
// than kOggLoudnessTolerance, encoded anew from the WAV at a slightly different gain. Its peaks
// may stand half a dB or so off the WAV's (pre-echo around clicks), always below
// kOggPeakCeilingDb.
constexpr float kOggQuality = 0.6f;
constexpr double kOggLoudnessTolerance = 0.05;  // dB
constexpr double kOggPeakCeilingDb = -1.0;

struct OggCopy {
    std::string bytes;
    double wavActiveRmsDb = 0, oggActiveRmsDb = 0;
    double wavPeakDb = 0, oggPeakDb = 0;
    int encodings = 0;
};

// Encodes mono samples at the project's rate into an Ogg Vorbis file whose decoded loudness
// matches theirs. The same samples and serial number always give the same bytes. False with the
// reason in `error`.
bool EncodeMatchingOgg(const std::vector<int16_t>& samples, uint32_t serial, OggCopy& copy,
                       std::string& error);

// Encodes float samples (one or two interleaved channels, -1..1) at `rate` as Ogg Vorbis.
bool EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                     uint32_t serial, std::string& bytes, std::string& error);

// Decodes Ogg Vorbis bytes to 16-bit PCM, as a browser would hand them to the game.
bool DecodeOggVorbis(const std::string& bytes, std::vector<int16_t>& samples, int& channels,
                     int& rate, std::string& error);

// The samples of a WAV file this baker wrote (16-bit PCM mono at the project's rate).
bool ReadBakedWav(const std::string& bytes, std::vector<int16_t>& samples, std::string& error);

}  // namespace assetbake::sound
