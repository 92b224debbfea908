/*
 * Gives the stamps one shared memory, with an empty scale and turn table ready for five zoomed
 * states.
 */
#include "src/paint/StampMemory.h"

#include "engine/core/GameObject.h"

namespace tiko {

StampMemory::StampMemory() {
    for (GameState s :
         {GameState::ZoomedInHead, GameState::ZoomedInBody, GameState::ZoomedInLeftArm,
          GameState::ZoomedInRightArm, GameState::ZoomedInLegs}) {
        previousScaleForGameStateAndStamp[s] = {};
        previousRotationForGameStateAndStamp[s] = {};
    }
}

// Searches the scene by name, so callers do better to keep the result.
StampMemory* StampMemory::Find() {
    engine::GameObject* ui = engine::GameObject::Find("UI");
    return ui ? ui->GetComponent<StampMemory>() : nullptr;
}

}  // namespace tiko
