#pragma once

namespace engine {

// Switches input on for the program: the frame hooks that feed scripted touches, apply the input
// queue and run the gesture recogniser (in that order, in FramePhase::Input), and the script
// steps tap, drag, press, pinch, twist, swipe2 and key. The desktop's own events come through
// the SDL backend (engine/backends/sdl).
// Safe to call more than once.
void InstallInput();

// The frame hooks alone (tests that need no script steps).
void InstallInputHooks();

}  // namespace engine
