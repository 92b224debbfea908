#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class AudioClip;
class AudioSource;

enum class AudioOutput {
    None,        // no sound at all (nothing could be opened)
    Device,      // the machine's sound device
    NullOutput,  // mixed and thrown away; its time runs with the frames
};

// The sound output behind every AudioSource. Headless runs (ALSOFT_DRIVERS=null) and machines
// without a sound device mix into a null output that the frame loop advances by each frame's
// time, so a clip lasts the same number of frames on every run. Failing to open any output is
// logged once and never fatal: sources then stay silent.
class AudioSystem {
  public:
    // Opens the output if it is not open. True when there is one.
    static bool Start();
    static bool Ensure() { return IsRunning() || Start(); }
    // Stops every sound and closes the output.
    static void Shutdown();
    static bool IsRunning();
    static AudioOutput output();
    // Bumps at every start: buffers and sources of an earlier output are stale.
    static int generation();

    // Once per frame (a frame hook, added by Start): master volume, source settings, finished
    // one-shots, and the null output's mixing of `seconds`.
    static void Update(double seconds);

    // For AudioClip and AudioSource.
    static unsigned CreateBuffer(int channels, int frequency, const void* data, size_t bytes);
    static void DeleteBuffer(unsigned buffer);
    static unsigned CreateSource();
    static void DeleteSource(unsigned source);
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    // Plays a clip once on a voice of its own, owned by `ownerId` (an AudioSource's instance id).
    static bool PlayVoice(int ownerId, const std::shared_ptr<AudioClip>& clip, float gain,
                          float pitch);
    static bool AnyVoicePlaying(int ownerId);
    static void StopVoices(int ownerId);
    static void ApplyPitchToVoices(int ownerId, float pitch);
};

}  // namespace engine
