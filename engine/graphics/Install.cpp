/*
 * Plugs camera drawing, screenshots, built-in shaders, the demo and a "screen" state-dump section
 * into the engine once, with a switch that can stop the cameras drawing.
 */
#include "engine/graphics/Install.h"

#include "engine/core/PlayerLoop.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsDemo.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/ScreenshotStep.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/StateDump.h"

namespace engine {
namespace {
bool g_frameDrawing = true;
}  // namespace

void SetFrameDrawing(bool on) {
    g_frameDrawing = on;
}
bool FrameDrawing() {
    return g_frameDrawing;
}

void InstallGraphics() {
    static bool installed = false;
    if (installed) return;
    // Set before the registrations below, so a repeated call, even one made from inside them, adds
    // no second hook or section.
    installed = true;

    PlayerLoop::AddHook(FramePhase::Render, [] {
        // The switch is read on each run, so SetFrameDrawing works before or after installation.
        if (g_frameDrawing) Camera::RenderAll();
    });
    ScreenshotStep::Register();
    RegisterBuiltinShaders();
    GraphicsDemo::Register();
    StateDump::AddSection("screen", [] {
        // Queried when the section's callback runs, not at installation; safeArea becomes a JSON
        // array ordered x, y, width, height.
        Rect safe = Screen::safeArea();
        return nlohmann::json{
            {"width", Screen::width()},
            {"height", Screen::height()},
            {"dpi", Screen::dpi()},
            {"safeArea", {safe.x, safe.y, safe.width, safe.height}},
            {"systemMemorySize", SystemInfo::systemMemorySize()},
            {"graphicsMemorySize", SystemInfo::graphicsMemorySize()},
            {"deviceModel", SystemInfo::deviceModel()},
            {"renderer", GraphicsDevice::RendererName()},
        };
    });
}

}  // namespace engine
