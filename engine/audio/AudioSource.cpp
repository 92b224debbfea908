/*
 * Drives one OpenAL source for the source's own clip and passes one-shots to AudioSystem's shared
 * voices, tagged with this instance's id. Play makes the OpenAL source on first use; SyncOutput,
 * run after each frame, passes on changed settings and starts a loop that was waiting for its
 * clip. source_ means something only while generation_ matches AudioSystem's, so both are tested
 * before it is used.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// OpenAL takes no pitch of 0 or below; the slowest it gets is this.
constexpr float kMinPitch = 0.01f;
}  // namespace

AudioSource::AudioSource() {
    AudioSystem::Register(this);
}

AudioSource::~AudioSource() {
    AudioSystem::Unregister(this);
    AudioSystem::StopVoices(GetInstanceID());
    if (source_ && generation_ == AudioSystem::generation()) AudioSystem::DeleteSource(source_);
}

float AudioSource::Gain() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
float AudioSource::SafePitch() const {
    return std::max(pitch, kMinPitch);
}

void AudioSource::Play() {
    waitingFor_.reset();
    if (!clip || !AudioSystem::Ensure()) return;
    if (!clip->isReady()) {
        if (loop && clip->loadState() == AudioClip::LoadState::Loading) waitingFor_ = clip;
        return;
    }
    if (!source_ || generation_ != AudioSystem::generation()) {
        source_ = AudioSystem::CreateSource();
        generation_ = AudioSystem::generation();
        // The -1 values match no real setting, so SyncOutput tells the new source everything.
        applied_ = {};
        if (!source_) return;
    }
    ALuint buffer = clip->Buffer();
    if (!buffer) return;
    // OpenAL refuses a new buffer on a source that is playing or paused. This also makes Play
    // start over from the beginning.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    playing_ = clip;
    // Gain, pitch and looping are set before the first sample is heard. waitingFor_ is empty by
    // now, so this can't call back into Play.
    SyncOutput();
    alSourcePlay(source_);
}

void AudioSource::Stop() {
    waitingFor_.reset();
    AudioSystem::StopVoices(GetInstanceID());
    if (source_ && generation_ == AudioSystem::generation()) alSourceStop(source_);
}

void AudioSource::Pause() {
    if (source_ && generation_ == AudioSystem::generation()) alSourcePause(source_);
}

void AudioSource::UnPause() {
    if (!source_ || generation_ != AudioSystem::generation()) return;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // Only from a pause: alSourcePlay on a source already playing would start it over.
    if (state == AL_PAUSED) alSourcePlay(source_);
}

// A one-shot clip that is still loading has no buffer, so PlayVoice drops it and nothing waits for
// it.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioSystem::PlayVoice(GetInstanceID(), oneShot, Gain() * std::max(volumeScale, 0.0f),
                           SafePitch());
}

bool AudioSource::isPlaying() const {
    if (waitingFor_) return true;
    if (source_ && generation_ == AudioSystem::generation()) {
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return AudioSystem::AnyVoicePlaying(GetInstanceID());
}

float AudioSource::time() const {
    if (!source_ || generation_ != AudioSystem::generation()) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SyncOutput() {
    if (waitingFor_) {
        // A wait ends without a sound if the clip was swapped, the loop switched off or the load
        // failed.
        if (waitingFor_ != clip || !loop ||
            waitingFor_->loadState() == AudioClip::LoadState::Failed)
            waitingFor_.reset();
        else if (waitingFor_->isReady()) {
            Play();  // which syncs the output itself
            return;
        }
    }
    AudioSystem::ApplyPitchToVoices(GetInstanceID(), SafePitch());
    if (!source_ || generation_ != AudioSystem::generation()) return;
    if (const float gain = Gain(); gain != applied_.gain) {
        alSourcef(source_, AL_GAIN, gain);
        applied_.gain = gain;
    }
    if (const float p = SafePitch(); p != applied_.pitch) {
        alSourcef(source_, AL_PITCH, p);
        applied_.pitch = p;
    }
    if (const int looping = loop ? 1 : 0; looping != applied_.loop) {
        alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        applied_.loop = looping;
    }
    // A clip that is no longer this source's is let go once it has stopped.
    if (playing_ && playing_ != clip) {
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED || state == AL_INITIAL) {
            // Detached first: letting go may destroy the clip, and OpenAL won't delete a buffer
            // that a source still holds.
            alSourcei(source_, AL_BUFFER, 0);
            playing_.reset();
        }
    }
}

// Shutdown calls this while the context still exists, so the source can be deleted. waitingFor_ is
// kept, so a waiting loop can start on a later output.
void AudioSource::ForgetOutput() {
    if (source_ && generation_ == AudioSystem::generation()) AudioSystem::DeleteSource(source_);
    source_ = 0;
    generation_ = -1;
    playing_.reset();
    applied_ = {};
}

}  // namespace engine
