/*
 * Runs Dear ImGui inside the engine's render phase and draws the registered windows over the
 * frame. The first AddWindow installs one Frame hook shared by all windows; the ImGui context and
 * OpenGL backend are created later, on the first frame that has a window and a ready graphics
 * device. Everything lives in a single static State, which Shutdown empties so that a later
 * AddWindow can start again.
 */
#include "tools/animationmaker/ImGuiLayer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"
#include "engine/input/Input.h"

namespace tiko::dev {

namespace {

// After the cameras (order 0) and the GUI rebuild, so the panel lies over everything.
constexpr int kDrawOrder = 1000;

struct Window {
    int id;
    std::function<void()> draw;
};

// Ids start at 1, leaving 0 free to mean no window; a hook of 0 likewise means none is installed.
struct State {
    std::vector<Window> windows;
    int nextId = 1;
    int hook = 0;
    bool rendererReady = false;
};

State& S() {
    static State state;
    return state;
}

// Does nothing while no window is registered, so the hook may stay installed between windows.
void Frame() {
    State& s = S();
    if (s.windows.empty() || !engine::GraphicsDevice::IsReady()) return;
    if (!ImGui::GetCurrentContext()) {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the author's files
        ImGui::StyleColorsDark();
    }
    // The backend needs an existing context, so this follows its creation. A failed start is tried
    // again on the next frame.
    if (!s.rendererReady) s.rendererReady = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!s.rendererReady) return;

    ImGuiIO& io = ImGui::GetIO();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    io.DisplaySize = ImVec2(width, height);
    // ImGui requires a time step above zero, so a frame of no length still counts as 0.0001 s.
    io.DeltaTime = std::max(engine::Time::unscaledDeltaTime, 1e-4f);
    // Readable on a phone-sized screen as on a laptop.
    io.FontGlobalScale = std::max(1.0f, std::min(width, height) / 540.0f);
    const engine::Touch* finger = engine::Input::FindTouch(0);
    const engine::Vector2 mouse = finger ? finger->position : engine::Input::mousePosition();
    // Input counts y from the bottom and ImGui from the top: on a screen 800 high, y 200 becomes
    // 600.
    io.MousePos = ImVec2(mouse.x, height - mouse.y);
    io.MouseDown[0] = finger && finger->phase != engine::TouchPhase::Ended &&
                      finger->phase != engine::TouchPhase::Canceled;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    for (size_t i = 0; i < s.windows.size(); ++i) s.windows[i].draw();
    ImGui::Render();

    // The backend draws into whichever framebuffer is bound, so the screen's is bound first and
    // the engine's target is restored afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, engine::GraphicsDevice::ScreenFramebuffer());
    glViewport(0, 0, engine::Screen::width(), engine::Screen::height());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    engine::GraphicsDevice::RestoreTargetBinding();
}

}  // namespace

int ImGuiLayer::AddWindow(std::function<void()> draw) {
    State& s = S();
    if (!s.hook)
        s.hook = engine::PlayerLoop::AddHook(engine::FramePhase::Render, Frame, kDrawOrder);
    s.windows.push_back({s.nextId, std::move(draw)});
    return s.nextId++;
}

// An unknown id removes nothing.
void ImGuiLayer::RemoveWindow(int id) {
    std::erase_if(S().windows, [id](const Window& w) { return w.id == id; });
}

// The backend is shut down before the context it depends on is destroyed. nextId is kept, so ids
// handed out earlier are not reused.
void ImGuiLayer::Shutdown() {
    State& s = S();
    s.windows.clear();
    if (s.hook) engine::PlayerLoop::RemoveHook(s.hook);
    s.hook = 0;
    if (s.rendererReady && engine::GraphicsDevice::IsReady()) ImGui_ImplOpenGL3_Shutdown();
    s.rendererReady = false;
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
}

}  // namespace tiko::dev
