/*
 * Owns the OpenAL device and context, the pool of voices for one-shots and the list of live
 * AudioSources. Start opens a real device or falls back to a null output, or the other way round
 * when the environment asks for null, and adds the frame hook. Update then passes on the
 * listener's volume, syncs every source, frees finished voices and mixes the null output. The
 * generation rises both when an output opens and at Shutdown, so holders of source and buffer ids
 * can tell that theirs are stale.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define TIKO_AL_LOOPBACK 1
#else
// A sound library without OpenAL Soft's extensions (the browser's) has no null output.
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Nobody hears the null output, and mixing costs by the sample: it mixes one channel at the
// lowest rate the library takes. A clip still lasts as many seconds, so as many frames.
constexpr int kNullOutputRate = 8000;
constexpr size_t kMaxVoices = 32;

// A voice whose clip is null is free; its OpenAL source stays in the pool for the next one-shot,
// so the pool shrinks only at Shutdown.
struct Voice {
    ALuint source = 0;
    int owner = 0;
    std::shared_ptr<AudioClip> clip;  // kept while it plays
    float pitch = 1.0f;               // as last set on the output
};

struct State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioOutput output = AudioOutput::None;
    int generation = 0;
    bool triedAndFailed = false;
    bool hookAdded = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    double pendingFrames = 0.0;
    std::vector<int16_t> scratch;
    std::vector<Voice> voices;
    std::vector<AudioSource*> sources;
    float appliedVolume = -1.0f;
    bool appliedPause = false;
};

State& S() {
    static State s;
    return s;
}

bool NullOutputRequested() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    return drivers && std::strcmp(drivers, "null") == 0;
}

// A device that mixes only when asked: the null output.
bool OpenNullOutput(State& s) {
#ifndef TIKO_AL_LOOPBACK
    (void)s;
    return false;
#else
    // Set here as well as in OpenDevice, as either may be the first to touch the library. The last
    // argument keeps a value that is already in the environment.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !s.renderSamples) return false;
    ALCdevice* device = open(nullptr);
    if (!device) return false;
    // No limiter either (it works out a gain for every sample), and no HRTF.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kNullOutputRate,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    // The attributes ask for mono 16-bit frames, which is what Update's scratch buffer has room
    // for: one int16_t a frame. A second channel here would need twice the space there.
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    // Filled in only when both have opened, so a failure leaves context null and Start can try the
    // other way.
    s.device = device;
    s.context = context;
    s.output = AudioOutput::NullOutput;
    return true;
#endif
}

// While a device is opened, the sound library and the ALSA library below it write their own
// complaints about a missing sound card straight to standard error; those lines say nothing a
// player can act on, and our own one-line warning follows when no device opens.
class QuietStandardError {
  public:
    // Flushed first, so that text written earlier still reaches the real standard error. If the
    // descriptor can't be saved nothing is redirected, as it could not be put back.
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    // Flushed before the switch back, so that text still buffered goes to the null device too.
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

bool OpenDevice(State& s) {
    // The library's own log stays off unless someone asks for it; it reads this once, on first
    // use.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = nullptr;
    {
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    s.device = device;
    s.context = context;
    s.output = AudioOutput::Device;
    return true;
}

// Pausing only sets the gain to 0: sources go on playing unheard and their positions move on. The
// volume itself is kept, so unpausing brings it back.
void ApplyListener(State& s) {
    float volume = std::clamp(AudioListener::volume, 0.0f, 1.0f);
    float gain = AudioListener::pause ? 0.0f : volume;
    if (gain != s.appliedVolume) {
        alListenerf(AL_GAIN, gain);
        s.appliedVolume = gain;
    }
}

}  // namespace

// Does nothing once a context is open. After a failure it answers false without trying again until
// Shutdown clears triedAndFailed.
bool AudioSystem::Start() {
    State& s = S();
    if (s.context) return true;
    if (s.triedAndFailed) return false;

    bool opened = false;
    if (NullOutputRequested()) {
        opened = OpenNullOutput(s);
        // Without the loopback extension, ALSOFT_DRIVERS=null still gives the library's own
        // null device.
        if (!opened) opened = OpenDevice(s);
        if (opened) Log::Info("Audio: headless run, sound goes to the null output");
    } else {
        opened = OpenDevice(s);
        if (!opened) {
            opened = OpenNullOutput(s);
            if (opened)
                Log::Warning(
                    "Audio: no sound device could be opened; sound goes to the null output");
        }
    }
    if (!opened) {
        s.triedAndFailed = true;
        s.output = AudioOutput::None;
        Log::Warning("Audio: no sound output could be opened; the game stays silent");
        return false;
    }
    // The al calls act on the current context, so this has to come before ApplyListener.
    alcMakeContextCurrent(s.context);
    ++s.generation;
    // No gain is negative, so ApplyListener is sure to tell the new context its volume.
    s.appliedVolume = -1.0f;
    s.pendingFrames = 0.0;
    ApplyListener(s);
    // The hook outlives Shutdown, and Update returns at once without a context, so a restart must
    // not add it again.
    if (!s.hookAdded) {
        s.hookAdded = true;
        RegisterStaticReset(&AudioListener::volume, [] {
            AudioListener::volume = 1.0f;
            AudioListener::pause = false;
        });
        PlayerLoop::AddHook(FramePhase::AfterFrame, [] { Update(Time::unscaledDeltaTime); });
    }
    return true;
}

// Sources and voices let go of their buffers while the context is there and the generation still
// matches, so clips that die here can delete theirs. The context must not be current when it is
// destroyed, and it goes before its device. Raising the generation last makes the ids that clips
// still hold stale.
void AudioSystem::Shutdown() {
    State& s = S();
    for (AudioSource* source : s.sources) source->ForgetOutput();
    for (auto& v : s.voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    s.voices.clear();
    if (s.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    s.output = AudioOutput::None;
    s.triedAndFailed = false;
    ++s.generation;
}

bool AudioSystem::IsRunning() {
    return S().context != nullptr;
}
AudioOutput AudioSystem::output() {
    return S().output;
}
int AudioSystem::generation() {
    return S().generation;
}

void AudioSystem::Update(double seconds) {
    State& s = S();
    if (!s.context) return;
    ApplyListener(s);
    for (AudioSource* source : s.sources) source->SyncOutput();
    for (auto& v : s.voices) {
        if (!v.clip) continue;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Neither playing nor paused means the one-shot is over. The buffer is detached before the
        // clip is let go, as the clip's destructor may delete it.
        if (state != AL_PLAYING && state != AL_PAUSED) {
            alSourcei(v.source, AL_BUFFER, 0);
            v.clip.reset();
            v.owner = 0;
        }
    }
    // A real device mixes by itself; the loopback one moves on only when asked. Whole frames are
    // mixed and the rest is carried over: 0.0166 s is 132.8 frames, so 132 are mixed, and with the
    // 0.8 kept the next such step comes to 133.6 and mixes 133.
    if (s.output == AudioOutput::NullOutput && seconds > 0.0) {
        s.pendingFrames += seconds * kNullOutputRate;
        auto frames = static_cast<ALCsizei>(s.pendingFrames);
        s.pendingFrames -= frames;
        if (frames > 0) {
            s.scratch.resize(static_cast<size_t>(frames));
            s.renderSamples(s.device, s.scratch.data(), frames);
        }
    }
}

unsigned AudioSystem::CreateBuffer(int channels, int frequency, const void* data, size_t bytes) {
    if (!Ensure()) return 0;
    ALuint buffer = 0;
    // Clears an error left by an earlier call, which the check below would otherwise take for its
    // own.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data,
                 static_cast<ALsizei>(bytes), frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// A running output does not make an id valid: callers compare the generation first, as an id from
// an earlier context may now name another buffer.
void AudioSystem::DeleteBuffer(unsigned buffer) {
    if (IsRunning() && buffer) alDeleteBuffers(1, &buffer);
}

unsigned AudioSystem::CreateSource() {
    if (!Ensure()) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Every sound of the game is heard as it is, not placed in space.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

void AudioSystem::DeleteSource(unsigned source) {
    if (IsRunning() && source) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
}

// Update and Shutdown walk this list, so no source may be made or destroyed inside SyncOutput or
// ForgetOutput.
void AudioSystem::Register(AudioSource* source) {
    S().sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(S().sources, source);
}

// Takes a free voice, then a new one while there are fewer than 32, then a busy one. False means
// nothing was started: no output, a clip not loaded, or no buffer or source to be had.
bool AudioSystem::PlayVoice(int ownerId, const std::shared_ptr<AudioClip>& clip, float gain,
                            float pitch) {
    if (!clip || !Ensure()) return false;
    State& s = S();
    ALuint buffer = clip->Buffer();
    if (!buffer) return false;
    Voice* voice = nullptr;
    for (auto& v : s.voices)
        if (!v.clip) {
            voice = &v;
            break;
        }
    if (!voice && s.voices.size() < kMaxVoices) {
        ALuint source = CreateSource();
        if (!source) return false;
        s.voices.push_back({source, 0, nullptr});
        voice = &s.voices.back();
    }
    if (!voice) {
        // Every voice busy: the one that started first gives way.
        std::rotate(s.voices.begin(), s.voices.begin() + 1, s.voices.end());
        voice = &s.voices.back();
        alSourceStop(voice->source);
    }
    alSourceStop(voice->source);
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice->source, AL_GAIN, gain);
    alSourcef(voice->source, AL_PITCH, pitch);
    voice->pitch = pitch;
    alSourcei(voice->source, AL_LOOPING, AL_FALSE);
    alSourcePlay(voice->source);
    voice->owner = ownerId;
    // The old clip may die here, so this comes after its buffer was replaced on the source.
    voice->clip = clip;
    return true;
}

bool AudioSystem::AnyVoicePlaying(int ownerId) {
    if (!IsRunning()) return false;
    for (auto& v : S().voices) {
        if (v.owner != ownerId || !v.clip) continue;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

// The clip test passes over free voices, whose owner is 0. Stopped voices stay in the pool for
// reuse.
void AudioSystem::StopVoices(int ownerId) {
    if (!IsRunning()) return;
    for (auto& v : S().voices)
        if (v.owner == ownerId && v.clip) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            v.clip.reset();
            v.owner = 0;
        }
}

// The pitch last sent is kept in the voice, so an unchanged pitch costs a comparison and no OpenAL
// call.
void AudioSystem::ApplyPitchToVoices(int ownerId, float pitch) {
    if (!IsRunning()) return;
    // Only changes: each one makes the mixer work the voice's gains out again.
    for (auto& v : S().voices)
        if (v.owner == ownerId && v.clip && v.pitch != pitch) {
            alSourcef(v.source, AL_PITCH, pitch);
            v.pitch = pitch;
        }
}

}  // namespace engine
