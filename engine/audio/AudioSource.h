#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

// Plays clips: `clip` with Play and Stop, and any clip once with PlayOneShot, which overlaps
// the others. Settings are fields; changes reach sounds that are playing by the end of the
// frame. Sounds stop when the source is disabled or destroyed.
//
// A clip still loading in the background plays nothing, with one exception: a looping `clip`
// (the music) asked to play starts by itself once its clip is ready, and counts as playing
// while it waits.
class AudioSource : public Behaviour {
  public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0-1
    float pitch = 1.0f;   // playback speed; 1 is the clip as recorded
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` when the source becomes enabled

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once at `volumeScale` times the source's volume, with the source's pitch.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // True while `clip` or a one-shot of this source is sounding.
    bool isPlaying() const;
    // Seconds into `clip`.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

    // For AudioSystem.
    void SyncOutput();
    void ForgetOutput();

  private:
    float Gain() const;
    float SafePitch() const;

    unsigned source_ = 0;
    int generation_ = -1;
    std::shared_ptr<AudioClip> playing_;     // the clip the output's source holds
    std::shared_ptr<AudioClip> waitingFor_;  // a loop asked for before its clip was ready
    // What the output's source was last told: a setting is passed on only when it changes, as
    // every change makes the mixer work the source's gains out again.
    struct Applied {
        float gain = -1.0f, pitch = -1.0f;
        int loop = -1;
    } applied_;
};

}  // namespace engine
