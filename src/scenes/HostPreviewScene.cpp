/*
 * Sets up two cameras, one painting the sky and one for the GUI layer, and a "UI" object that
 * carries the title and the calls to the host. HostServicesCaller ties those calls to its own
 * life: start, a delayed request for tiles, and hiding on destruction.
 */
#include "src/scenes/HostPreviewScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UICamera.h"
#include "src/host/Facade.h"
#include "src/scenes/GuiLayout.h"

namespace tiko {

namespace {

// When the start menu asks for the host's tiles.
constexpr float kTilesDelay = 4.0f;
const engine::Color kSky(0.55f, 0.8f, 0.96f, 1.0f);

class HostServicesCaller : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    void Start() override {
        vumo::orvix::Facade::OnApplicationStart();
        // The method is named by a string, so the name must match its entry in the message table
        // below.
        Invoke("ShowTiles", kTilesDelay);
    }
    void ShowTiles() { vumo::orvix::Facade::ShowGUI(true, false); }
    void OnDestroy() override { vumo::orvix::Facade::HideGUI(false); }
};

ENGINE_MESSAGE_TABLE(HostServicesCaller, engine::Behaviour,
                     {"ShowTiles", &HostServicesCaller::ShowTiles})

}  // namespace

void HostPreviewScene::Build() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(kSky);
    // This camera draws no objects, just the sky behind the GUI.
    camera->SetCullingMask(0);

    engine::GameObject* gui = engine::GameObject::Create("Camera");
    auto* guiCamera = gui->AddComponent<engine::Camera>();
    engine::UICamera::ConfigureGuiCamera(guiCamera, GuiLayout::kGuiLayer);
    gui->AddComponent<engine::UICamera>();
    engine::GameObject* ui = GuiLayout::Node("UI", nullptr, {0, 0, 0});
    ui->AddComponent<HostServicesCaller>();
    // Without the atlas only the title is left out; the host calls run all the same.
    if (auto atlas = engine::UIAtlas::Load("Textures/GUI/GUI_StartMenu"))
        GuiLayout::Sprite("Title", ui->transform(), atlas, "Title", {0, 300, 0}, {1080, 312}, 1);
}

void RegisterHostPreviewScene() {
    if (!engine::SceneManager::HasScene(HostPreviewScene::kSceneName))
        engine::SceneManager::RegisterScene(HostPreviewScene::kSceneName, &HostPreviewScene::Build);
}

}  // namespace tiko
