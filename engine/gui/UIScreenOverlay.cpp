/*
 * Builds a pixel-space GUI root with its own camera, and makes sprites and labels under it. Create
 * sets the root aside in the world and fits the camera, and LateUpdate repeats the fit so that one
 * world unit stays one screen pixel. Everything the Add calls make takes the overlay's layer, the
 * only one its camera draws.
 */
#include "engine/gui/UIScreenOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"

namespace engine {
namespace {

// Each layer's overlay lives this far along x per layer number, well outside any scene.
constexpr float kWorldOffsetPerLayer = 100000.0f;

}  // namespace

UIScreenOverlay* UIScreenOverlay::Create(const std::string& name, int layer, float cameraDepth) {
    GameObject* root = GameObject::Create(name);
    root->SetLayer(layer);
    // Adding one moves layer 0 away from the origin too: it lands at x 100000, layer 1 at 200000.
    root->transform()->SetPosition({kWorldOffsetPerLayer * static_cast<float>(layer + 1), 0, 0});
    auto* overlay = root->AddComponent<UIScreenOverlay>();
    overlay->layer_ = layer;
    GameObject* cameraObject = GameObject::Create(name + " Camera", root->transform());
    cameraObject->SetLayer(layer);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(2000.0f);
    camera->SetCullingMask(1 << layer);
    // Only depth is cleared, so what the earlier cameras drew stays visible behind the overlay.
    camera->SetClearFlags(CameraClearFlags::Depth);
    camera->SetDepth(cameraDepth);
    overlay->FitScreen();
    return overlay;
}

Camera* UIScreenOverlay::camera() const {
    for (Transform* child : transform()->children())
        if (auto* c = child->gameObject()->GetComponent<Camera>()) return c;
    return nullptr;
}

void UIScreenOverlay::FitScreen() {
    Camera* c = camera();
    if (!c) return;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The orthographic size is half the visible height. At 1920 x 1080 it is 540 with the camera
    // at (960, 540), which puts the overlay's local origin in the screen's lower-left corner.
    c->SetOrthographicSize(h * 0.5f);
    c->transform()->SetLocalPosition({w * 0.5f, h * 0.5f, -1000.0f});
    c->transform()->SetLocalRotation(Quat::identity);
}

void UIScreenOverlay::LateUpdate() {
    FitScreen();
}

std::shared_ptr<UIAtlas> UIScreenOverlay::WhiteAtlas() {
    // Held weakly: the atlas is shared while something uses it, and made anew on the first call
    // after the last user lets go.
    static std::weak_ptr<UIAtlas> cached;
    if (auto a = cached.lock()) return a;
    auto texture = Texture2D::Create(4, 4);
    std::vector<Color32> white(16, Color32(255, 255, 255, 255));
    texture->SetPixels32(white);
    texture->Apply();
    auto atlas = UIAtlas::FromTexture(texture, "White");
    cached = atlas;
    return atlas;
}

void UIScreenOverlay::Place(GameObject* object, const Rect& pixels) {
    // The position is the rectangle's centre, which suits the default centre pivot: (10, 20, 100,
    // 50) gives position (60, 45) and scale (100, 50).
    object->transform()->SetLocalPosition(
        {pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0});
    object->transform()->SetLocalScale({pixels.width, pixels.height, 1});
}

UISprite* UIScreenOverlay::AddPicture(const std::string& name, std::shared_ptr<UIAtlas> atlas,
                                      const std::string& sprite, const Rect& pixels, int depth,
                                      Transform* parent) {
    GameObject* go = GameObject::Create(name, parent ? parent : transform());
    go->SetLayer(layer_);
    auto* s = go->AddComponent<UISprite>();
    s->SetAtlas(std::move(atlas));
    s->SetSpriteName(sprite);
    s->SetDepth(depth);
    Place(go, pixels);
    return s;
}

UISprite* UIScreenOverlay::AddRect(const std::string& name, const Rect& pixels, const Color& color,
                                   int depth, Transform* parent) {
    UISprite* s = AddPicture(name, WhiteAtlas(), "White", pixels, depth, parent);
    s->SetColor(color);
    return s;
}

UILabel* UIScreenOverlay::AddLabel(const std::string& name, const std::string& text, Vector2 centre,
                                   int fontSize, const Color& color, int depth, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent ? parent : transform());
    go->SetLayer(layer_);
    go->transform()->SetLocalPosition({centre.x, centre.y, 0});
    // Unlike a sprite, the label's scale is left alone, since its font size is already in pixels.
    auto* label = go->AddComponent<UILabel>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->SetColor(color);
    label->SetDepth(depth);
    return label;
}

}  // namespace engine
