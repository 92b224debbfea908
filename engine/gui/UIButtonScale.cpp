/*
 * Scales the target up on press and back on release, from the resting scale that Start records and
 * OnDisable restores.
 */
#include "engine/gui/UIButtonScale.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace engine {

ENGINE_MESSAGE_TABLE(UIButtonScale, Behaviour, {"OnPress", &UIButtonScale::OnPress})

void UIButtonScale::Start() {
    if (!tweenTarget) tweenTarget = transform();
    original_ = tweenTarget->localScale();
    started_ = true;
}

void UIButtonScale::OnPress(bool isPressed) {
    if (!enabled()) return;
    // A press can come before Start has run, when original_ doesn't yet hold the target's scale.
    if (!started_) Start();
    Transform* t = tweenTarget.get();
    if (!t) return;
    Vector3 goal = isPressed ? original_ * pressed : original_;
    Tweens::Kill(t);
    Tweens::Scale(t, goal, duration)->SetEase(Ease::OutQuad);
}

void UIButtonScale::OnDisable() {
    if (started_ && tweenTarget) {
        Tweens::Kill(tweenTarget.get());
        tweenTarget->SetLocalScale(original_);
    }
}

}  // namespace engine
