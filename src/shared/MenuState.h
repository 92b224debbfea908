#pragma once

#include <cstdint>

namespace tiko {

// The open tool menu. The editor only enters Paint, Faceparts, Stamps and None; Headparts and
// Accessories exist as keys of the gesture router's layer table.
enum class MenuState : int32_t {
    Paint = 0,
    Headparts = 1,
    Faceparts = 2,
    Stamps = 3,
    Accessories = 4,
    None = 5,
};

// The menu's name as the game writes it (state dumps): "Faceparts".
constexpr const char* MenuStateName(MenuState s) {
    switch (s) {
        case MenuState::Paint:
            return "Paint";
        case MenuState::Headparts:
            return "Headparts";
        case MenuState::Faceparts:
            return "Faceparts";
        case MenuState::Stamps:
            return "Stamps";
        case MenuState::Accessories:
            return "Accessories";
        case MenuState::None:
            return "None";
    }
    return "Unknown";
}

}  // namespace tiko
