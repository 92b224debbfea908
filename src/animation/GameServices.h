#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "src/animation/SoundList.h"

namespace tiko {

// The character's way to the audio sources and to the player's key-value store. The engine has
// neither yet, so the program plugs them in here; until it does, nothing sounds and counters read
// their defaults and are not kept.
class GameServices {
  public:
    // One play of `clip` on the audio source of `source` (an empty clip: the source's own clip).
    using OneShot = std::function<void(engine::GameObject* source, const std::string& clip,
                                       float volume, float pitch)>;
    using GetInt = std::function<int(const std::string& key, int fallback)>;
    using SetInt = std::function<void(const std::string& key, int value)>;

    static inline OneShot playOneShot;
    static inline GetInt getInt;
    static inline SetInt setInt;

    static void PlayOneShot(engine::GameObject* source, const std::string& clip,
                            float volume = 1.0f, float pitch = 1.0f);
    // A uniformly drawn element of the list, once; nothing for an empty list.
    static void PlayRandomOneShot(engine::GameObject* source, const SoundList& clips,
                                  float volume = 1.0f, float pitch = 1.0f);
    static int GetSettingInt(const std::string& key, int fallback);
    static void SetSettingInt(const std::string& key, int value);
    // Unplugs everything (tests).
    static void Reset();
};

}  // namespace tiko
