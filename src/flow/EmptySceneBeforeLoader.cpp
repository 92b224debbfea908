/*
 * Passes straight on to the loading scene as soon as it starts.
 */
#include "src/flow/EmptySceneBeforeLoader.h"

#include "engine/core/SceneManager.h"

namespace tiko {

void EmptySceneBeforeLoader::Start() {
    engine::SceneManager::LoadScene("LoadingScene");
}

}  // namespace tiko
