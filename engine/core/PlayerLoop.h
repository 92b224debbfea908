#pragma once

#include <functional>

namespace engine {

// Places in a frame where engine systems outside the core hook in.
enum class FramePhase {
    Input,       // input events and gesture callbacks, host messages
    Tweens,      // after delayed calls
    Render,      // after LateUpdate
    AfterFrame,  // after the pending scene load (presenting, store writes)
};

class PlayerLoop {
  public:
    // Runs one frame of the given game and real duration.
    static void RunFrame(float deltaTime, double realDeltaTime);
    static int AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    static void RemoveHook(int id);
};

}  // namespace engine
