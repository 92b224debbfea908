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

inline bool IsZoomed(GameState s) {
    return s != GameState::EditCharacter;
}

// The state's name as the game writes it (logs, state dumps): "ZoomedInHead".
constexpr const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::EditCharacter:
            return "EditCharacter";
        case GameState::ZoomedInHead:
            return "ZoomedInHead";
        case GameState::ZoomedInBody:
            return "ZoomedInBody";
        case GameState::ZoomedInLegs:
            return "ZoomedInLegs";
        case GameState::ZoomedInLeftArm:
            return "ZoomedInLeftArm";
        case GameState::ZoomedInRightArm:
            return "ZoomedInRightArm";
    }
    return "Unknown";
}

}  // namespace tiko
