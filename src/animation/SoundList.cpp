/*
 * Draws a random index below the list's size, after ruling out a null source and an empty list.
 */
#include "src/animation/SoundList.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace tiko {

void PlayRandomOneShot(engine::AudioSource* source, const SoundList& clips) {
    if (!source || clips.empty()) return;
    source->PlayOneShot(clips[engine::Random::Range(0, static_cast<int>(clips.size()))]);
}

}  // namespace tiko
