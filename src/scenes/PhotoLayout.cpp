#include "src/scenes/PhotoLayout.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/gui/TweenPosition.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/BoxCollider.h"
#include "src/animation/AnimControl.h"
#include "src/editor/UserInteraction.h"
#include "src/photo/PhotoButton.h"
#include "src/photo/PhotoFrame.h"
#include "src/photo/ScreenShotCamera.h"
#include "src/photo/Screenshot.h"
#include "src/scenes/GuiLayout.h"
#include "src/shared/TFButtonMessage.h"

namespace tiko {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---- The photo's view: the whole character in its box, square ----
const Vector3 kShotPosition{0, 0.29f, -0.86f};
constexpr float kShotFov = 35.0f;

// ---- The frame, in pixels of its picture "PhotoFrame" (720 x 820, its opening 580 wide and
// 70 from the top), and how much of the screen it may take ----
constexpr float kFrameWidth = 720.0f;
constexpr float kFrameHeight = 820.0f;
constexpr float kOpeningSize = 580.0f;
constexpr float kOpeningCentreY = 50.0f;  // above the frame's centre
constexpr float kPictureOverlap = 4.0f;   // the picture reaches under the frame's edge
constexpr float kMaxFrameWidthShare = 0.86f;
constexpr float kMaxFrameHeightShare = 0.74f;
constexpr float kDoneButton = 190.0f;
// The done button sits on the frame's lower right corner, in frame pixels from its centre.
const Vector2 kDoneButtonAt{340.0f, -390.0f};

// The parked frame is 1000 units of its holder below the middle; the holder doubles them, so
// that a frame of any size is out of view there.
constexpr float kHolderScale = 2.0f;
const Vector3 kFrameShown{0, 0, PhotoLayout::kFrameZ};
const Vector3 kFrameParked{0, -1000, PhotoLayout::kFrameZ};
constexpr float kSlideInSeconds = 0.6f;
constexpr float kSlideOutSeconds = 0.5f;
constexpr float kFadeZ = -400.0f;  // behind the frame, in front of the rest
constexpr float kTargetFadeAlpha = 0.62f;

engine::MeshRenderer* Quad(GameObject* g, float width, float height, const std::string& shader,
                           const std::string& materialName, int depth) {
    g->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateQuad(width, height));
    auto material = engine::Material::New(shader);
    material->name = materialName;
    auto* renderer = g->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    renderer->sortingOrder = depth;
    return renderer;
}

engine::Camera* BuildScreenShotCamera(engine::Camera* mainCamera) {
    GameObject* g = GameObject::Create("ScreenShotCamera");
    g->transform()->SetPosition(kShotPosition);
    auto* camera = g->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    camera->SetFieldOfView(kShotFov);
    if (mainCamera) {
        camera->SetNearClipPlane(mainCamera->nearClipPlane());
        camera->SetFarClipPlane(mainCamera->farClipPlane());
        camera->SetBackgroundColor(mainCamera->backgroundColor());
        camera->SetCullingMask(mainCamera->cullingMask());
    }
    g->AddComponent<ScreenShotCamera>()->screenshotCamera = camera;
    g->AddComponent<Screenshot>();
    return camera;
}

GameObject* BuildFadePlane(engine::Transform* ui) {
    GameObject* fade = GuiLayout::Node("PhotoFadePlane", ui, {0, 0, kFadeZ});
    // Wider and taller than any screen, so that no edge shows while the GUI settles.
    const float width = GuiLayout::ScreenWidth() + 400.0f;
    const float height = GuiLayout::kScreenHeight + 400.0f;
    Quad(fade, width, height, "Unlit/Transparent Colored", "PhotoFadePlane",
         PhotoLayout::kFadeDepth)
        ->sharedMaterial()
        ->SetColor(engine::Color(0, 0, 0, 0));
    // It takes every tap while the photo is up: none reaches the buttons or the character.
    fade->AddComponent<engine::BoxCollider>()->SetSize({width, height, 1});
    fade->AddComponent<TFButtonMessage>()->functionName = "ButtonPhotoDone";
    fade->SetActive(false);
    return fade;
}

}  // namespace

void PhotoLayout::Build(engine::Transform* ui, std::shared_ptr<engine::UIAtlas> guiPanel,
                        engine::Camera* mainCamera) {
    BuildScreenShotCamera(mainCamera);
    GameObject* fade = BuildFadePlane(ui);

    GameObject* holder = GuiLayout::Node("PhotoHolder", ui, {0, 0, 0});
    holder->transform()->SetLocalScale({kHolderScale, kHolderScale, 1});
    GameObject* photo = GuiLayout::Node("Photo", holder->transform(), kFrameShown);
    // Below the holder's scale, everything of the frame is in GUI units again.
    photo->transform()->SetLocalScale({1 / kHolderScale, 1 / kHolderScale, 1});

    const float scale = std::min(kMaxFrameWidthShare * GuiLayout::ScreenWidth() / kFrameWidth,
                                 kMaxFrameHeightShare * GuiLayout::kScreenHeight / kFrameHeight);
    const Vector2 frameSize{kFrameWidth * scale, kFrameHeight * scale};
    GuiLayout::Sprite("Frame", photo->transform(), guiPanel, "PhotoFrame", {0, 0, 0}, frameSize,
                      kFadeDepth + 2);

    GameObject* plane =
        GuiLayout::Node("PhotoPlane", photo->transform(), {0, kOpeningCentreY * scale, 0});
    const float pictureSize = (kOpeningSize + 2 * kPictureOverlap) * scale;
    Quad(plane, pictureSize, pictureSize, "Unlit/Transparent Colored", "PhotoPlane",
         kFadeDepth + 1);

    // Tapping the frame, the picture or the done button returns to the character.
    photo->AddComponent<engine::BoxCollider>()->SetSize({frameSize.x, frameSize.y, 1});
    photo->AddComponent<TFButtonMessage>()->functionName = "ButtonSaveScreenshot";
    GuiLayout::Button("Button_PhotoDone", photo->transform(),
                      {kDoneButtonAt.x * scale, kDoneButtonAt.y * scale, 0}, guiPanel,
                      "Button_Done", kDoneButton, "ButtonPhotoDone", "UIButton", kFadeDepth + 3);

    auto* frame = photo->AddComponent<PhotoFrame>();
    frame->photoPlane = plane;
    frame->fadePlane = fade;
    frame->targetFadeAlpha = kTargetFadeAlpha;
    auto* moveIn = photo->AddComponent<engine::TweenPosition>();
    moveIn->from = kFrameParked;
    moveIn->to = kFrameShown;
    moveIn->duration = kSlideInSeconds;
    moveIn->method = engine::Ease::OutBack;
    moveIn->SetEnabled(false);
    auto* moveOut = photo->AddComponent<engine::TweenPosition>();
    moveOut->from = kFrameShown;
    moveOut->to = kFrameParked;
    moveOut->duration = kSlideOutSeconds;
    moveOut->method = engine::Ease::InBack;
    moveOut->SetEnabled(false);
    frame->moveIn = moveIn;
    frame->moveOut = moveOut;
    if (GameObject* character = GameObject::Find("Character"))
        frame->animControl = character->GetComponent<AnimControl>();
    if (GameObject* uiObject = ui->gameObject())
        frame->userInteraction = uiObject->GetComponent<UserInteraction>();

    GameObject* button = GameObject::Find("Button_Photo");
    if (!button) {
        engine::Log::Error("PhotoLayout: no \"Button_Photo\" to take photos with");
        return;
    }
    auto* photoButton = button->AddComponent<PhotoButton>();
    photoButton->photoFrame = photo;
}

}  // namespace tiko
