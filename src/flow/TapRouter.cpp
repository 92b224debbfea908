/*
 * Subscribes to taps from Start to OnDestroy and passes each one to the object that the
 * neighbouring UICamera's raycast finds. A tap that hits nothing is dropped.
 */
#include "src/flow/TapRouter.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/gui/UICamera.h"
#include "src/shared/TFTapEvent.h"

namespace tiko {

void TapRouter::Start() {
    listener_ = engine::GestureRecognizer::OnTap.Add(
        [this](const engine::TapGesture& tap) { OnTap(tap); }, this);
}

void TapRouter::OnDestroy() {
    // The listener captures this, so it must be removed before the object goes; zero means there
    // is none.
    if (listener_) engine::GestureRecognizer::OnTap.Remove(listener_);
    listener_ = 0;
}

void TapRouter::OnTap(const engine::TapGesture& tap) {
    auto* events = GetComponent<engine::UICamera>();
    engine::GameObject* item = events ? events->Raycast(tap.position) : nullptr;
    if (!item) return;
    engine::Ref<engine::GameObject> ref(item);
    item->SendMessage("Tap", std::any(TFTapEvent{tap, ref}),
                      engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace tiko
