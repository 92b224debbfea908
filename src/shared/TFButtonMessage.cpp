/*
 * Forwards a tap to the target as a message; a disabled component, an empty function name or an
 * absent target ends it silently, as does a missing receiver.
 */
#include "src/shared/TFButtonMessage.h"

#include <any>

namespace tiko {

ENGINE_MESSAGE_TABLE(TFButtonMessage, engine::Behaviour, {"Tap", &TFButtonMessage::Tap})

void TFButtonMessage::Tap(const TFTapEvent&) {
    if (!enabled() || functionName.empty()) return;
    if (!target) target = engine::GameObject::Find("UI");
    if (!target) return;
    target->SendMessage(functionName, std::any(gameObject()),
                        engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace tiko
