#include "src/flow/LoadingScene.h"

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/resources/AssetStream.h"
#include "src/shared/Game.h"

namespace tiko {

namespace {
constexpr float kLoadDelay = 0.1f;
}  // namespace

std::string LoadingScene::Destination() {
    return Game::activeScene == "InGame" ? "MenuScene" : "EditCharacter_Velin";
}

void LoadingScene::Awake() {
    StartCoroutine(Load());
}

engine::Routine LoadingScene::Load() {
    co_await engine::WaitForSeconds(kLoadDelay);
    // A page that is still fetching the editor's pictures and sounds holds the child here, on
    // the white screen, until they are in; frames go on meanwhile.
    while (!engine::AssetStream::AllArrived()) co_await engine::NextFrame();
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(Destination());
    // Awaited frame by frame: a predicate holding the operation inside the co_await expression
    // releases it twice under GCC 12.
    while (load && !load->isDone) co_await engine::NextFrame();
}

}  // namespace tiko
