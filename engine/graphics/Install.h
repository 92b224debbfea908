#pragma once

namespace engine {

// Switches graphics on for the program: the window and headless backends, rendering every
// camera each frame, the "screenshot" script step, the built-in shaders, the screen and
// device facts from the command line, a "screen" state-dump section and the "GraphicsDemo"
// scene. Safe to call more than once.
void InstallGraphics();

}  // namespace engine
