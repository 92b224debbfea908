#pragma once

namespace engine {

// Switches input on for the program: the frame hooks that feed scripted touches, lift the
// desktop's wheel fingers, apply the input queue and run the gesture recogniser (in that order,
// in FramePhase::Input), and the script steps tap, drag, press, pinch, twist, swipe2 and key.
// Safe to call more than once.
void InstallInput();

// The frame hooks alone (tests that need no script steps).
void InstallInputHooks();

}  // namespace engine
