#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gestures/GestureEvents.h"

namespace tiko {

// A drag as the gesture router delivers it: the recogniser's event and the scene object it
// addresses (empty when it landed on nothing). A plain record; receivers may keep it.
struct TFDragEvent {
    engine::DragGesture gesture;
    engine::Ref<engine::GameObject> item;
};

}  // namespace tiko
