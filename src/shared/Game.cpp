#include "src/shared/Game.h"

#include "engine/core/Statics.h"

namespace tiko {

void Game::ResetStatics() {
    gameState = GameState::EditCharacter;
    menuState = MenuState::Paint;
    editedBodyPart = "None";
}

void Game::Start() {
    engine::RegisterStaticReset(&gameState, &Game::ResetStatics);
    // The tween library's full reset is added with the tween toolkit.
}

}  // namespace tiko
