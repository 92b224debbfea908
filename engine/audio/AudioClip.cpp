#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <cstring>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioClip::AudioClip(std::string clipName, int channels, int frequency,
                     std::vector<int16_t> samples)
    : name(std::move(clipName)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)) {}

AudioClip::~AudioClip() {
    if (buffer_ && bufferGeneration_ == AudioSystem::generation())
        AudioSystem::DeleteBuffer(buffer_);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& bytes,
                                              std::string clipName, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    const uint8_t* p = bytes.data();
    size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = p + at;
        uint32_t length = U32(chunk + 4);
        size_t body = at + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > available) return fail("the format chunk is cut short");
            format = U16(p + body);
            channels = U16(p + body + 2);
            rate = U32(p + body + 4);
            bits = U16(p + body + 14);
            if (format == kFormatExtensible) {
                if (length < 40) return fail("the extensible format chunk is cut short");
                format = U16(p + body + 24);  // the sub-format's first two bytes name the coding
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = p + body;
            // Writers that stream sometimes leave the length open; take what is there.
            sampleBytes = length > available ? available : length;
        }
        if (length > available) break;
        at = body + length + (length & 1);  // chunks are padded to even lengths
    }
    if (!haveFormat) return fail("there is no format chunk");
    if (!samples) return fail("there is no data chunk");
    if (format != kFormatPcm) return fail("the samples are not PCM");
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (bits != 8 && bits != 16) return fail("only 8- and 16-bit samples are supported");
    if (rate == 0 || rate > 384000) return fail("the sample rate is out of range");

    std::vector<int16_t> out;
    if (bits == 16) {
        size_t n = sampleBytes / 2;
        n -= n % channels;
        out.resize(n);
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(U16(samples + 2 * i));
    } else {
        size_t n = sampleBytes - sampleBytes % channels;
        out.resize(n);
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>((samples[i] - 128) << 8);
    }
    return Create(std::move(clipName), channels, static_cast<int>(rate), std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!File::ReadAllBytes(path, bytes, &error)) {
        Log::Error(Format("Couldn't open the sound {}", error));
        return nullptr;
    }
    auto clip = FromWav(bytes, std::filesystem::path(path).stem().string(), &error);
    if (!clip) Log::Error(Format("Couldn't read the sound {}: {}", path, error));
    return clip;
}

unsigned AudioClip::Buffer() {
    if (!AudioSystem::Ensure()) return 0;
    if (buffer_ && bufferGeneration_ == AudioSystem::generation()) return buffer_;
    buffer_ = AudioSystem::CreateBuffer(channels_, frequency_, data_.data(),
                                        data_.size() * sizeof(int16_t));
    bufferGeneration_ = AudioSystem::generation();
    return buffer_;
}

}  // namespace engine
