#include "src/flow/EmptySceneBeforeMenu.h"

#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"

namespace tiko {

void EmptySceneBeforeMenu::Start() {
    // Owned memory went with the editor's objects; what only the resource cache still holds
    // goes now.
    engine::Resources::UnloadUnusedAssets();
    engine::SceneManager::LoadScene("LoadingScene");
}

}  // namespace tiko
