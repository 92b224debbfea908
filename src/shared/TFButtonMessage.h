#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/shared/TFTapEvent.h"

namespace tiko {

// Turns a tap on a button into a call of a named operation of a scene's controller (the editor's
// or the start menu's): the button's own object is the argument, so one handler can serve
// several buttons.
class TFButtonMessage : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    // Found by name ("UI") the first time the button is tapped, unless the scene sets it.
    engine::Ref<engine::GameObject> target;
    std::string functionName;

    void Tap(const TFTapEvent& touchEvent);
};

}  // namespace tiko
