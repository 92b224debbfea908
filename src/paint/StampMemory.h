#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "src/paint/StampSurfaceSnapshots.h"
#include "src/shared/GameState.h"

namespace tiko {

// What the two stamp objects share in the editor scene, on "UI": the copies of the stamp
// surfaces taken before a stamp is pressed on (so it can still be moved), and each stamp
// picture's last scale and turn per zoomed state, which the next pull of that picture starts
// from.
class StampMemory : public engine::Component {
  public:
    StampMemory();

    // The memory on the scene's "UI" object, or null.
    static StampMemory* Find();

    StampSurfaceSnapshots snapshots;
    std::map<GameState, std::map<std::string, float>> previousScaleForGameStateAndStamp;
    std::map<GameState, std::map<std::string, float>> previousRotationForGameStateAndStamp;
};

}  // namespace tiko
