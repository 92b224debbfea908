#include "src/shared/Game.h"

#include "engine/core/Statics.h"
#include "engine/tween/Tweens.h"

namespace tiko {

void Game::ResetStatics() {
    gameState = GameState::EditCharacter;
    menuState = MenuState::Paint;
    editedBodyPart = "None";
    activeScene = "Menu";
}

void Game::Start() {
    engine::RegisterStaticReset(&gameState, &Game::ResetStatics);
    // Tweens left over from the scene before must not touch this one's objects, and the
    // library starts again with its default settings on first use.
    engine::Tweens::Clear(true);
}

}  // namespace tiko
