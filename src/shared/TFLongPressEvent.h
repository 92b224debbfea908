#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gestures/GestureEvents.h"

namespace tiko {

// A long press as the gesture router delivers it: the recogniser's event and the scene object it
// addresses (empty when it landed on nothing). A plain record; receivers may keep it.
struct TFLongPressEvent {
    engine::LongPressGesture gesture;
    engine::Ref<engine::GameObject> item;
};

}  // namespace tiko
