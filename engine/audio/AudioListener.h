#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// What hears the game's sounds. `volume` is the master volume (0-1) of every source; `pause`
// silences all of them. Both take effect by the end of the frame in which they are set.
class AudioListener : public Behaviour {
  public:
    static inline float volume = 1.0f;
    static inline bool pause = false;
};

}  // namespace engine
