#include "engine/gestures/Install.h"

#include "engine/core/PlayerLoop.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

void InstallInputHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Before everything else in the input phase, so that host messages and other input
    // listeners see this frame's touches and gestures already settled.
    PlayerLoop::AddHook(
        FramePhase::Input, [] { ScriptedInput::Update(); }, -40);
    PlayerLoop::AddHook(
        FramePhase::Input, [] { Input::Update(); }, -20);
    PlayerLoop::AddHook(
        FramePhase::Input, [] { GestureRecognizer::Update(); }, -10);
}

void InstallInput() {
    InstallInputHooks();
    RegisterTouchScriptSteps();
}

}  // namespace engine
