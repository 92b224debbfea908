#pragma once

#include <functional>

namespace tiko::dev {

// Dear ImGui over the game's frame: fed from the engine's input (finger 0 is the mouse) and drawn
// onto the screen after every camera, in a window and headless alike. Development tools only.
class ImGuiLayer {
  public:
    // A window's widgets, called once a frame between ImGui's NewFrame and Render.
    static int AddWindow(std::function<void()> draw);
    static void RemoveWindow(int id);
    // Drops the windows and the ImGui context (end of a run or a test).
    static void Shutdown();
};

}  // namespace tiko::dev
