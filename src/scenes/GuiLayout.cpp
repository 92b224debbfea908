/*
 * Builds GUI objects in code and converts screen pixels to GUI units, in which the screen is
 * always kScreenHeight tall and its width follows the aspect ratio. Size and inset queries read
 * the current Screen values on each call, so a result kept by a caller does not follow a later
 * screen change. Node is the base for Sprite, and Button combines both with a collider and a press
 * message. Anchor takes offsets in GUI units, adds the safe-area insets and hands the engine
 * pixels.
 */
#include "src/scenes/GuiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIButtonScale.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/BoxCollider.h"
#include "src/shared/TFButtonMessage.h"

namespace tiko {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Buttons lie this far in front of the papers, whose colliders take the drags on the trays.
constexpr float kButtonZ = -5.0f;

// GUI units per screen pixel. The fallback of 1 for a zero height also keeps the division in
// Anchor finite.
float PixelsToGui() {
    const int h = engine::Screen::height();
    return h > 0 ? GuiLayout::kScreenHeight / static_cast<float>(h) : 1.0f;
}

}  // namespace

// A screen twice as wide as tall gives 2 * kScreenHeight; without a valid height the screen counts
// as square.
float GuiLayout::ScreenWidth() {
    const int h = engine::Screen::height();
    return h > 0
               ? kScreenHeight * static_cast<float>(engine::Screen::width()) / static_cast<float>(h)
               : kScreenHeight;
}

// Millimetres become inches, then pixels, then GUI units; at the fallback of 160 dpi, 25.4 mm
// would be 160 pixels.
float GuiLayout::MinTouchTarget() {
    const float dpi = engine::Screen::dpi() > 0 ? engine::Screen::dpi() : 160.0f;
    return kMinTouchMillimetres / 25.4f * dpi * PixelsToGui();
}

float GuiLayout::SafeInsetLeft() {
    return engine::Screen::safeArea().x * PixelsToGui();
}

float GuiLayout::SafeInsetRight() {
    const engine::Rect safe = engine::Screen::safeArea();
    return (static_cast<float>(engine::Screen::width()) - (safe.x + safe.width)) * PixelsToGui();
}

float GuiLayout::SafeInsetTop() {
    const engine::Rect safe = engine::Screen::safeArea();
    // The safe area's y counts up from the bottom edge, so the top inset is what remains above y +
    // height.
    return (static_cast<float>(engine::Screen::height()) - (safe.y + safe.height)) * PixelsToGui();
}

float GuiLayout::SafeInsetBottom() {
    return engine::Screen::safeArea().y * PixelsToGui();
}

GameObject* GuiLayout::Node(const std::string& name, engine::Transform* parent, Vector3 local,
                            int layer) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(layer);
    g->transform()->SetLocalPosition(local);
    return g;
}

engine::UISprite* GuiLayout::Sprite(const std::string& name, engine::Transform* parent,
                                    std::shared_ptr<engine::UIAtlas> atlas,
                                    const std::string& spriteName, Vector3 local, Vector2 size,
                                    int depth, engine::UIPivot pivot) {
    const int layer = parent ? parent->gameObject()->layer() : kGuiLayer;
    GameObject* g = Node(name, parent, local, layer);
    // The size is carried by the scale, so anything parented to a sprite would be stretched by it.
    g->transform()->SetLocalScale({size.x, size.y, 1});
    auto* sprite = g->AddComponent<engine::UISprite>();
    sprite->SetAtlas(std::move(atlas));
    sprite->SetSpriteName(spriteName);
    sprite->SetDepth(depth);
    sprite->pivot = pivot;
    return sprite;
}

GameObject* GuiLayout::Button(const std::string& name, engine::Transform* parent, Vector3 local,
                              std::shared_ptr<engine::UIAtlas> atlas, const std::string& spriteName,
                              float size, const std::string& functionName, const std::string& tag,
                              int depth) {
    GameObject* g = Node(name, parent, {local.x, local.y, local.z + kButtonZ});
    if (!tag.empty()) g->SetTag(tag);
    // The picture is a child, which leaves the button's own node unscaled and lets the collider
    // below take its size in GUI units.
    Sprite("Background", g->transform(), std::move(atlas), spriteName, {0, 0, 0}, {size, size},
           depth);
    g->AddComponent<engine::BoxCollider>()->SetSize({size, size, 1});
    g->AddComponent<engine::UIButtonScale>();
    // With an empty function name the button still gets its collider and scale effect, but no
    // message component.
    if (!functionName.empty()) g->AddComponent<TFButtonMessage>()->functionName = functionName;
    return g;
}

engine::UIAnchor* GuiLayout::Anchor(GameObject* go, engine::UIAnchor::Side side, Vector2 offset) {
    using Side = engine::UIAnchor::Side;
    auto* anchor = go->AddComponent<engine::UIAnchor>();
    anchor->side = side;
    const bool left = side == Side::BottomLeft || side == Side::Left || side == Side::TopLeft;
    const bool right = side == Side::BottomRight || side == Side::Right || side == Side::TopRight;
    const bool top = side == Side::TopLeft || side == Side::Top || side == Side::TopRight;
    const bool bottom =
        side == Side::BottomLeft || side == Side::Bottom || side == Side::BottomRight;
    // The anchor counts offsets in screen pixels; GUI units scale with the screen's height.
    const float toPixels = 1.0f / PixelsToGui();
    // An axis the side does not touch stays 0 and its offset is ignored: Side::Left uses only
    // offset.x.
    float x = 0, y = 0;
    if (left) x = offset.x + SafeInsetLeft();
    // Right and top offsets are negated so that positive values always point inwards. With 2
    // pixels per unit, offset 10 and inset 3 give -13 units, or -26 pixels.
    if (right) x = -(offset.x + SafeInsetRight());
    if (top) y = -(offset.y + SafeInsetTop());
    if (bottom) y = offset.y + SafeInsetBottom();
    anchor->pixelOffset = {x * toPixels, y * toPixels};
    return anchor;
}

}  // namespace tiko
