#pragma once

namespace engine {

// Switches graphics on for the program: rendering every camera each frame, the "screenshot"
// script step, the built-in shaders, a "screen" state-dump section and the "GraphicsDemo"
// scene. The window and the headless context are the backends' (engine/backends). Safe to call
// more than once.
void InstallGraphics();

// Whether each frame draws every camera (it does unless told otherwise). Tests turn it off: they
// draw when they read the screen, and the software rasteriser is almost all of a frame's time.
// Drawing that the game asks for itself (a camera rendering into a texture, painting) goes on.
void SetFrameDrawing(bool on);
bool FrameDrawing();

}  // namespace engine
