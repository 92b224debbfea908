/*
 * Builds clips either at once from WAV bytes or step by step from a file that may not be there
 * yet. A background clip starts empty with a Loading record; the frame hook runs UpdateLoading,
 * which calls StepLoading until the file is found and parsed, or its decoder ticket ends, and
 * FinishLoading or FailLoading drops the record. Buffer then hands the samples to the sound output
 * on request. Buffer ids and decoder tickets are kept with the generation they came from, since
 * they mean nothing to a later output or decoder.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

// Little-endian whatever the machine's own order: 44 AC 00 00 gives 0xAC44, 44100. The top byte is
// widened to unsigned first, as shifting a value of 128 or more by 24 would run into an int's sign
// bit.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// A missing file is looked for again after this many frames: the web's streamed sounds arrive
// within seconds, and looking costs a few file-system calls a clip.
constexpr int kFramesBetweenLooks = 15;
// Decodes under way at once: each holds the file and the decoder's float copy of the samples, and
// the music's is 13 MB.
constexpr int kMaxDecodesAtOnce = 4;

}  // namespace

// Exists only while a clip is loading; its presence is what loadState() reports as Loading. It is
// complete before the destructor below, which the unique_ptr to it needs.
struct AudioClip::Loading {
    std::function<std::string()> findFile;
    std::string file;  // being decoded
    uintmax_t fileBytes = 0;
    int ticket = 0;  // 0 while not decoding
    int decoderGeneration = 0;
    int framesToNextLook = 0;
};

namespace {

// The clips are held weakly, so one that nobody else holds dies in mid-load and leaves the list at
// the next UpdateLoading.
struct Background {
    std::vector<std::weak_ptr<AudioClip>> clips;
    AudioClip::LoadingCounts counts;
    bool hookAdded = false;
};

Background& B() {
    static Background b;
    return b;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, int channels, int frequency,
                     std::vector<int16_t> samples)
    : name(std::move(clipName)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)) {}

// Ids of an earlier generation are left alone: the output or decoder that gave them is gone, and
// the same number may now belong to something else.
AudioClip::~AudioClip() {
    if (buffer_ && bufferGeneration_ == AudioSystem::generation())
        AudioSystem::DeleteBuffer(buffer_);
    if (loading_ && loading_->ticket && loading_->decoderGeneration == AudioDecoder::generation())
        if (AudioDecoder* decoder = AudioDecoder::installed()) decoder->Cancel(loading_->ticket);
}

std::shared_ptr<AudioClip> AudioClip::LoadInBackground(std::string clipName,
                                                       std::function<std::string()> findFile) {
    Background& b = B();
    if (!b.hookAdded) {
        // The reset below leaves hookAdded set, so the hook and the reset are registered once
        // however often the statics are cleared.
        b.hookAdded = true;
        PlayerLoop::AddHook(FramePhase::AfterFrame, [] { UpdateLoading(); });
        RegisterStaticReset(&b.counts, [] {
            B().clips.clear();
            B().counts = {};
        });
    }
    auto clip = Create(std::move(clipName), 1, 0, {});
    clip->loading_ = std::make_unique<Loading>();
    clip->loading_->findFile = std::move(findFile);
    // A file that is already there is read, or handed to the decoder, at once.
    if (clip->StepLoading()) b.clips.push_back(clip);
    return clip;
}

void AudioClip::UpdateLoading() {
    auto& clips = B().clips;
    for (size_t i = 0; i < clips.size();) {
        std::shared_ptr<AudioClip> clip = clips[i].lock();
        if (!clip || !clip->loading_ || !clip->StepLoading()) {
            // The last entry takes the place of the finished one, so i stays put and the moved
            // entry gets its step in this same pass.
            clips[i] = std::move(clips.back());
            clips.pop_back();
            continue;
        }
        ++i;
    }
}

AudioClip::LoadingCounts AudioClip::loadingCounts() {
    LoadingCounts counts = B().counts;
    counts.loading = 0;
    for (const auto& weak : B().clips)
        if (auto clip = weak.lock(); clip && clip->loading_) ++counts.loading;
    return counts;
}

// With a ticket open it polls; otherwise it counts down to the next look, finds the file and
// starts on it. FinishLoading and FailLoading destroy the record that l refers to, so each call to
// them is followed at once by return false.
bool AudioClip::StepLoading() {
    Loading& l = *loading_;
    AudioDecoder* decoder = AudioDecoder::installed();
    if (l.ticket) {
        if (!decoder || l.decoderGeneration != AudioDecoder::generation()) {
            l.ticket = 0;  // that decoder is gone: start again with the current one
            return true;
        }
        AudioDecoder::Result result = decoder->Poll(l.ticket);
        if (result.status == AudioDecoder::Status::Pending) return true;
        l.ticket = 0;
        if (result.status == AudioDecoder::Status::Done) {
            const int channels = result.channels;
            if ((channels != 1 && channels != 2) || result.frequency <= 0 ||
                result.frequency > 384000 || result.samples.size() % channels != 0) {
                FailLoading(
                    Format("Couldn't decode the sound {}: the decoder gave {} channels at {} Hz",
                           l.file, channels, result.frequency));
                return false;
            }
            ++B().counts.decoded;
            FinishLoading(channels, result.frequency, std::move(result.samples));
            return false;
        }
        // A file still arriving does not decode; only a whole one is judged.
        std::error_code ec;
        // The size is compared with the bytes handed over. If 40000 were read and the file has
        // since grown to 90000, the decoder saw only a part, and the file is looked for again; an
        // equal size, or a file that can't be measured, ends the load.
        if (std::filesystem::file_size(l.file, ec) == l.fileBytes || ec) {
            FailLoading(Format("Couldn't decode the sound {}: {}", l.file, result.error));
            return false;
        }
        l.framesToNextLook = 0;
    }
    if (l.framesToNextLook > 0) {
        --l.framesToNextLook;
        return true;
    }
    // Set before the look, so that an empty name or a failed read waits: the next 15 calls only
    // count down and the one after looks again.
    l.framesToNextLook = kFramesBetweenLooks;
    const std::string file = l.findFile ? l.findFile() : "";
    if (file.empty()) return true;  // not there yet
    const std::string extension = std::filesystem::path(file).extension().string();
    // Without a decoder the list of endings stays empty, so every file is taken for a WAV.
    std::vector<std::string> compressed;
    if (decoder) compressed = decoder->extensions();
    const bool decode =
        std::find(compressed.begin(), compressed.end(), extension) != compressed.end();
    if (decode) {
        int underWay = 0;
        for (const auto& weak : B().clips)
            if (auto other = weak.lock(); other && other->loading_ && other->loading_->ticket)
                ++underWay;
        if (underWay >= kMaxDecodesAtOnce) {
            l.framesToNextLook = 0;  // as soon as one is done
            return true;
        }
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!File::ReadAllBytes(file, bytes, &error)) return true;  // gone again: look later
    if (!decode) {
        auto parsed = FromWav(bytes, name, &error);
        if (!parsed) {
            FailLoading(Format("Couldn't read the sound {}: {}", file, error));
            return false;
        }
        FinishLoading(parsed->channels_, parsed->frequency_, std::move(parsed->data_));
        return false;
    }
    l.file = file;
    l.fileBytes = bytes.size();
    // Ticket 0 stands for no decode, so Start has to give another number.
    l.ticket = decoder->Start(bytes);
    l.decoderGeneration = AudioDecoder::generation();
    return true;
}

void AudioClip::FinishLoading(int channels, int frequency, std::vector<int16_t> samples) {
    channels_ = channels;
    frequency_ = frequency;
    data_ = std::move(samples);
    loadState_ = LoadState::Loaded;
    loading_.reset();
    ++B().counts.loaded;
}

void AudioClip::FailLoading(const std::string& why) {
    Log::Error(why);
    loadState_ = LoadState::Failed;
    loading_.reset();
    ++B().counts.failed;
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
    // A chunk is an eight-byte header, a name and a length, then the body. The loop condition
    // keeps body at or below size, so available can't wrap; unknown chunks are stepped over, and
    // the format may come before or after the data.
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
        // A chunk that runs past the end is the last one; stopping here also keeps the sum below
        // from overflowing.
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
        // Only whole frames are kept: 10 bytes of stereo are 5 samples, cut to 4.
        n -= n % channels;
        out.resize(n);
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(U16(samples + 2 * i));
    } else {
        size_t n = sampleBytes - sampleBytes % channels;
        out.resize(n);
        // 8-bit WAV samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
        // becomes 32512.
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
    if (!isReady() || !AudioSystem::Ensure()) return 0;
    // An id from an earlier output is replaced, not deleted, as it went with its context. A failed
    // CreateBuffer leaves 0, so the next call tries again.
    if (buffer_ && bufferGeneration_ == AudioSystem::generation()) return buffer_;
    buffer_ = AudioSystem::CreateBuffer(channels_, frequency_, data_.data(),
                                        data_.size() * sizeof(int16_t));
    bufferGeneration_ = AudioSystem::generation();
    return buffer_;
}

}  // namespace engine
