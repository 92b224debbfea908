#pragma once

#include "engine/math/Vector.h"
#include "src/shared/GameState.h"

namespace tiko {

// Where the editor's main camera stands in each zoom state, in world units, and its Euler angles
// there. The scene starts the camera at the whole character's pose, the controller moves it, the
// clip viewer borrows the poses, and the tests check the camera arrives.
struct CameraPoses {
    struct Pose {
        engine::Vector3 position;
        engine::Vector3 euler;
    };
    // Screens taller than this (height over width) see the whole character from further back.
    static constexpr float kTallScreenAspect = 1.7f;
    static constexpr Pose kWholeCharacter{{0, 0.3f, -0.76f}, {0, 0, 0}};
    static constexpr Pose kWholeCharacterTall{{0, 0.3f, -0.9f}, {0, 0, 0}};

    static constexpr Pose For(GameState state, bool tallScreen = false) {
        switch (state) {
            case GameState::EditCharacter:
                return tallScreen ? kWholeCharacterTall : kWholeCharacter;
            case GameState::ZoomedInHead:
                return {{0, 0.33f, -0.55f}, {0, 0, 0}};
            case GameState::ZoomedInBody:
                return {{0, 0.231f, -0.41f}, {0, 0, 0}};
            case GameState::ZoomedInLegs:
                return {{0, 0.205f, -0.287f}, {9.6f, 0, 0}};
            case GameState::ZoomedInLeftArm:
                return {{0.01f, 0.186f, -0.4f}, {0, 0, 0}};
            case GameState::ZoomedInRightArm:
                return {{-0.01f, 0.186f, -0.4f}, {0, 0, 0}};
        }
        return kWholeCharacter;
    }
};

}  // namespace tiko
