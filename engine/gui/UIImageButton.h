#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class UISprite;

// A button that shows one picture normally and another while pressed, and on a click sends
// `functionName` to `target` with the button's own object as the argument.
class UIImageButton : public Behaviour {
    ENGINE_MESSAGES()
  public:
    Ref<UISprite> target;  // the sprite that changes; the first one on or below the button if unset
    std::string normalSprite;
    std::string pressedSprite;
    std::string disabledSprite;
    Ref<GameObject> eventReceiver;  // who hears the click
    std::string functionName;
    bool isEnabled = true;

    void OnPress(bool pressed);
    void OnClick();
    void SetEnabled(bool on);

    void Awake() override;

  private:
    UISprite* Sprite();
};

}  // namespace engine
