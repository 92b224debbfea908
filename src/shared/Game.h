#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "src/shared/GameState.h"
#include "src/shared/MenuState.h"

namespace tiko {

// The editor's process-wide state. Only the editor controller changes the two states; the paint
// tools set editedBodyPart. As a scene component it starts the tween library afresh.
class Game : public engine::Behaviour {
public:
    static inline GameState gameState = GameState::EditCharacter;
    static inline MenuState menuState = MenuState::Paint;
    static inline std::string editedBodyPart = "None";

    // Back to the values of a fresh process.
    static void ResetStatics();

    void Start() override;
};

}  // namespace tiko
