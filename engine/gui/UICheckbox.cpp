/*
 * Awake(), SetChecked() and clicks all change the box through Apply(), which ignores a call that
 * changes nothing, updates the mark, unchecks the rest of the group and last tells the receiver.
 */
#include "engine/gui/UICheckbox.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UIWidget.h"

namespace engine {

ENGINE_MESSAGE_TABLE(UICheckbox, Behaviour, {"OnClick", &UICheckbox::OnClick})

void UICheckbox::Awake() {
    checked_ = !startsChecked;  // so the first Apply shows the state
    Apply(startsChecked, false);
}

void UICheckbox::SetChecked(bool checked) {
    Apply(checked, true);
}

void UICheckbox::OnClick() {
    if (!enabled()) return;
    if (radioGroupRoot && checked_) return;  // an option stays chosen until another is
    SetChecked(!checked_);
}

void UICheckbox::Apply(bool checked, bool notify) {
    if (checked == checked_) return;
    checked_ = checked;
    if (checkSprite) checkSprite->SetAlpha(checked ? 1.0f : 0.0f);
    // The others get checked = false, so their own Apply() skips this loop and the recursion ends
    // there. They notify their receivers before this box does.
    if (checked && radioGroupRoot)
        for (UICheckbox* other :
             radioGroupRoot->gameObject()->GetComponentsInChildren<UICheckbox>(true))
            if (other != this && other->radioGroupRoot == radioGroupRoot) other->Apply(false, true);
    if (notify && eventReceiver && !functionName.empty())
        eventReceiver->SendMessage(functionName, gameObject(),
                                   SendMessageOptions::DontRequireReceiver);
}

}  // namespace engine
