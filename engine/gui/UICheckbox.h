#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class UIWidget;

// A box that a click checks and unchecks; its check mark shows only while checked. Boxes under
// the same radio-group root act as one set of options: checking one unchecks the others, and a
// click does not uncheck the checked one.
class UICheckbox : public Behaviour {
    ENGINE_MESSAGES()
  public:
    Ref<UIWidget> checkSprite;
    Ref<Transform> radioGroupRoot;
    bool startsChecked = false;
    Ref<GameObject> eventReceiver;  // told `functionName` with this box's object on a change
    std::string functionName;

    bool isChecked() const { return checked_; }
    void SetChecked(bool checked);
    void OnClick();

    void Awake() override;

  private:
    void Apply(bool checked, bool notify);
    bool checked_ = false;
};

}  // namespace engine
