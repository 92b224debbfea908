#pragma once

#include <cstdint>

namespace tiko {

// The editor's zoom state.
enum class GameState : int32_t {
    EditCharacter = 0,
    ZoomedInHead = 1,
    ZoomedInBody = 2,
    ZoomedInLegs = 3,
    ZoomedInLeftArm = 4,
    ZoomedInRightArm = 5,
};

inline bool IsZoomed(GameState s) { return s != GameState::EditCharacter; }

}  // namespace tiko
