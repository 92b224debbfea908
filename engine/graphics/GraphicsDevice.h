#pragma once

#include <string>
#include <vector>

#include "engine/graphics/GlObject.h"
#include "engine/math/Color.h"

namespace engine {

// The one OpenGL device. The game's screen is an offscreen target of Screen's size in both
// backends; the window backend scales it into the window when presenting.
class GraphicsDevice {
public:
    // A surfaceless EGL context (Mesa), for headless runs and tests. Sets the screen size.
    static bool InitHeadless(int width, int height, std::string* error = nullptr);
    // Adopts the context the window backend has made current.
    static bool InitCurrentContext(std::string& error);
    // Forgets every GL object and destroys a headless context.
    static void Shutdown();
    static bool IsReady();
    static bool IsHeadless();
    static std::string RendererName();

    // Binds the framebuffer of RenderTexture::active, or the screen's; with resetViewport the
    // viewport becomes the whole target.
    static bool BindActiveTarget(bool resetViewport = false);
    // Rebinds the active target after something bound another framebuffer.
    static void RestoreTargetBinding();
    static void ActiveTargetSize(int& width, int& height);

    // The screen target, (re)made at Screen's size.
    static GLuint ScreenFramebuffer();
    static GLuint ScreenTexture();
    // The screen's pixels, rows from the bottom.
    static std::vector<Color32> ReadScreen(int& width, int& height);
    // Start of a rendered frame: the screen is cleared to opaque black.
    static void BeginFrame();
    // Frames rendered so far (the screen holds a picture once this is above 0).
    static int renderedFrames();
};

}  // namespace engine
