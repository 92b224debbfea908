/*
 * Gives each corridor scene its builder and hands the builders to SceneManager by name. Every
 * builder starts from the same white camera object and adds the scene's behaviour to it, so the
 * picture and the logic share one object. The builders keep no state and do not depend on each
 * other.
 */
#include "src/scenes/FlowScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "src/flow/EmptySceneBeforeLoader.h"
#include "src/flow/EmptySceneBeforeMenu.h"
#include "src/flow/IntroScene.h"
#include "src/flow/LoadingScene.h"
#include "src/flow/MoviePlayer.h"
#include "src/flow/SetFramerate.h"

namespace tiko {

namespace {

// The white the big scenes fade to and from, so the corridors between them never flash.
engine::GameObject* WhiteCamera() {
    engine::GameObject* g = engine::GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    auto* camera = g->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(engine::Color::white());
    // An empty mask leaves out every layer, so only the background colour is drawn.
    camera->SetCullingMask(0);
    return g;
}

}  // namespace

void FlowScenes::BuildIntro() {
    engine::GameObject* camera = WhiteCamera();
    camera->AddComponent<IntroScene>();
    camera->AddComponent<SetFramerate>();
    camera->AddComponent<MoviePlayer>();
}

void FlowScenes::BuildLoading() {
    WhiteCamera()->AddComponent<LoadingScene>();
}

void FlowScenes::BuildEmptyBeforeLoader() {
    WhiteCamera()->AddComponent<EmptySceneBeforeLoader>();
}

void FlowScenes::BuildEmptyBeforeMenu() {
    WhiteCamera()->AddComponent<EmptySceneBeforeMenu>();
}

void RegisterFlowScenes() {
    using engine::SceneManager;
    // Unlike RegisterHostPreviewScene, there is no HasScene check: a second call registers the
    // same builders under the same names again.
    SceneManager::RegisterScene(FlowScenes::kIntroScene, [] { FlowScenes::BuildIntro(); });
    SceneManager::RegisterScene(FlowScenes::kLoadingScene, [] { FlowScenes::BuildLoading(); });
    SceneManager::RegisterScene(FlowScenes::kEmptySceneBeforeLoader,
                                [] { FlowScenes::BuildEmptyBeforeLoader(); });
    SceneManager::RegisterScene(FlowScenes::kEmptySceneBeforeMenu,
                                [] { FlowScenes::BuildEmptyBeforeMenu(); });
}

}  // namespace tiko
