/*
 * Swaps a sprite's picture as the button is pressed, released or disabled, and passes clicks on to
 * a receiver. Input counts only while the component's enabled() and the button's isEnabled are
 * both true.
 */
#include "engine/gui/UIImageButton.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UIWidget.h"

namespace engine {

ENGINE_MESSAGE_TABLE(UIImageButton, Behaviour, {"OnPress", &UIImageButton::OnPress},
                     {"OnClick", &UIImageButton::OnClick})

UISprite* UIImageButton::Sprite() {
    // Searched for on first need, inactive children included, then kept.
    if (!target) target = gameObject()->GetComponentInChildren<UISprite>(true);
    return target.get();
}

void UIImageButton::Awake() {
    // Takes the picture already showing, so a release has one to go back to.
    if (UISprite* s = Sprite(); s && normalSprite.empty()) normalSprite = s->spriteName();
}

void UIImageButton::OnPress(bool pressed) {
    if (!enabled() || !isEnabled) return;
    UISprite* s = Sprite();
    if (!s) return;
    // Without a pressed picture the normal one stays.
    const std::string& name = pressed && !pressedSprite.empty() ? pressedSprite : normalSprite;
    if (!name.empty()) s->SetSpriteName(name);
}

void UIImageButton::OnClick() {
    if (!enabled() || !isEnabled || functionName.empty() || !eventReceiver) return;
    eventReceiver->SendMessage(functionName, gameObject(), SendMessageOptions::DontRequireReceiver);
}

void UIImageButton::SetEnabled(bool on) {
    isEnabled = on;
    UISprite* s = Sprite();
    if (!s) return;
    const std::string& name = !on && !disabledSprite.empty() ? disabledSprite : normalSprite;
    if (!name.empty()) s->SetSpriteName(name);
}

}  // namespace engine
