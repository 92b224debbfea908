#pragma once

#include <memory>
#include <string>

#include "engine/gui/UIAnchor.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UIWidget.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "src/shared/Layers.h"

namespace engine {
class GameObject;
class Transform;
class UIAtlas;
class UISprite;
}  // namespace engine

namespace tiko {

// Building blocks of the scenes' GUI, in GUI units: 2048 to the screen's height, (0, 0) in the
// middle, so a picture keeps its size on every screen and only the width changes.
class GuiLayout {
  public:
    static constexpr int kGuiLayer = Layers::kGui;
    static constexpr float kScreenHeight = engine::UICamera::kScreenHeight;

    // The screen's width and the safe area's insets, in GUI units.
    static float ScreenWidth();
    static float SafeInsetLeft();
    static float SafeInsetRight();
    static float SafeInsetTop();
    static float SafeInsetBottom();

    // The smallest touch target a small finger finds, 9 mm by the screen's dpi, in GUI units
    // (a screen that gives no dpi counts as 160).
    static float MinTouchTarget();
    static constexpr float kMinTouchMillimetres = 9.0f;

    // An empty object on the GUI layer (or `layer`) at a local position.
    static engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                                    engine::Vector3 local, int layer = kGuiLayer);
    // A picture of `size` GUI units. Sprites carry their size as their scale, so each gets an
    // object of its own and scales nothing below it.
    static engine::UISprite* Sprite(const std::string& name, engine::Transform* parent,
                                    std::shared_ptr<engine::UIAtlas> atlas,
                                    const std::string& spriteName, engine::Vector3 local,
                                    engine::Vector2 size, int depth,
                                    engine::UIPivot pivot = engine::UIPivot::Center);
    // A round button: a "Background" picture, a collider the size of the picture in front of
    // the papers, press scaling, and the message it sends to "UI" when tapped.
    static engine::GameObject* Button(const std::string& name, engine::Transform* parent,
                                      engine::Vector3 local, std::shared_ptr<engine::UIAtlas> atlas,
                                      const std::string& spriteName, float size,
                                      const std::string& functionName, const std::string& tag,
                                      int depth);
    // Keeps an object at a corner or side of the safe area, `offset` GUI units inwards.
    static engine::UIAnchor* Anchor(engine::GameObject* go, engine::UIAnchor::Side side,
                                    engine::Vector2 offset);
};

}  // namespace tiko
