#pragma once

namespace engine {

// Makes windowed runs open an SDL2 window with an OpenGL 3.3 core context when there is a
// display (headless otherwise), and adds the frame hook that lifts the desktop's stand-in wheel
// fingers (in FramePhase::Input, after the scripted touches, before the input queue). Safe to
// call more than once.
void InstallSdlBackend();

}  // namespace engine
