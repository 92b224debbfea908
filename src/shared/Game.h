#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "src/shared/GameState.h"
#include "src/shared/MenuState.h"

namespace tiko {

// The game's process-wide state. Only the editor controller changes the two states; the paint
// tools set editedBodyPart; the start menu and the editor set activeScene. As a scene component
// it starts the tween library afresh.
class Game : public engine::Behaviour {
  public:
    static inline GameState gameState = GameState::EditCharacter;
    static inline MenuState menuState = MenuState::Paint;
    static inline std::string editedBodyPart = "None";
    // Which main scene is current: "Menu" on the start menu, "InGame" in the editor. The loading
    // scene reads it to know which way the game is going.
    static inline std::string activeScene = "Menu";

    // Back to the values of a fresh process.
    static void ResetStatics();

    void Start() override;
};

}  // namespace tiko
