/*
 * Forwards sound plays and settings access to three static hooks. Each call tests its hook first,
 * because calling an empty std::function throws.
 */
#include "src/animation/GameServices.h"

#include "engine/core/Random.h"

namespace tiko {

void GameServices::PlayOneShot(engine::GameObject* source, const std::string& clip, float volume,
                               float pitch) {
    if (playOneShot) playOneShot(source, clip, volume, pitch);
}

void GameServices::PlayRandomOneShot(engine::GameObject* source, const SoundList& clips,
                                     float volume, float pitch) {
    // Leaves before the draw, since an empty list has no element to index.
    if (clips.empty()) return;
    PlayOneShot(source, clips[engine::Random::Range(0, static_cast<int>(clips.size()))], volume,
                pitch);
}

int GameServices::GetSettingInt(const std::string& key, int fallback) {
    // Without a reader the caller's own fallback comes back unchanged.
    return getInt ? getInt(key, fallback) : fallback;
}

void GameServices::SetSettingInt(const std::string& key, int value) {
    if (setInt) setInt(key, value);
}

void GameServices::Reset() {
    playOneShot = nullptr;
    getInt = nullptr;
    setInt = nullptr;
}

}  // namespace tiko
