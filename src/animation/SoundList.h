#pragma once

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace tiko {

// Sounds as the scene fills them in.
using SoundList = std::vector<std::shared_ptr<engine::AudioClip>>;
using SoundListPtr = std::shared_ptr<SoundList>;

// Plays a uniformly drawn element of the list once on the source; nothing for an empty list or
// no source.
void PlayRandomOneShot(engine::AudioSource* source, const SoundList& clips);

}  // namespace tiko
