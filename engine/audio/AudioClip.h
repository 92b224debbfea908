#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sound samples in memory: 16-bit PCM, one or two interleaved channels. The sound output gets
// its copy when the clip is first played.
class AudioClip {
  public:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
        return std::make_shared<AudioClip>(std::move(name), channels, frequency,
                                           std::move(samples));
    }
    // A RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo. Null with the reason in `error`
    // when the bytes are not such a file.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string name,
                                              std::string* error = nullptr);
    // Reads a WAV file; failures are logged with the path.
    static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path);

    std::string name;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
    // Seconds.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f;
    }
    const std::vector<int16_t>& data() const { return data_; }

    // The output's buffer holding this clip, made on first use; 0 without a sound output.
    unsigned Buffer();

  private:
    int channels_;
    int frequency_;
    std::vector<int16_t> data_;
    unsigned buffer_ = 0;
    int bufferGeneration_ = -1;
};

}  // namespace engine
