#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sound samples in memory: 16-bit PCM, one or two interleaved channels. The sound output gets
// its copy when the clip is first played.
//
// A clip loaded in the background (where the platform decodes compressed sound itself: the
// browser) has no samples until its file is there and decoded. Until then it plays nothing and
// logs nothing; sources asked to loop it start it once it is ready. A file that does not decode
// is logged once and the clip stays silent.
class AudioClip {
  public:
    enum class LoadState { Loaded, Loading, Failed };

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
    // A clip that loads itself from the file `findFile` names ("" while there is none yet: a
    // file streamed in after the first frame), looking again every few frames. A file with one
    // of the installed AudioDecoder's endings goes to it; a WAV is read at once.
    static std::shared_ptr<AudioClip> LoadInBackground(std::string name,
                                                       std::function<std::string()> findFile);
    // Advances every clip loading in the background; a frame hook calls it once per frame.
    static void UpdateLoading();
    struct LoadingCounts {
        int loading = 0;
        int loaded = 0;   // since start, background clips only
        int decoded = 0;  // of those, from compressed files
        int failed = 0;
    };
    static LoadingCounts loadingCounts();

    std::string name;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    LoadState loadState() const { return loading_ ? LoadState::Loading : loadState_; }
    bool isReady() const { return loadState() == LoadState::Loaded; }

    // Sample frames (one sample per channel each); 0 until loaded.
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
    // Seconds.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f;
    }
    const std::vector<int16_t>& data() const { return data_; }

    // The output's buffer holding this clip, made on first use; 0 without a sound output or
    // while the clip is not loaded.
    unsigned Buffer();

  private:
    struct Loading;
    // One step of a background load; false once it is over.
    bool StepLoading();
    void FinishLoading(int channels, int frequency, std::vector<int16_t> samples);
    void FailLoading(const std::string& why);

    LoadState loadState_ = LoadState::Loaded;
    std::unique_ptr<Loading> loading_;
    int channels_;
    int frequency_;
    std::vector<int16_t> data_;
    unsigned buffer_ = 0;
    int bufferGeneration_ = -1;
};

}  // namespace engine
