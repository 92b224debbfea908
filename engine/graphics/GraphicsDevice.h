#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/GlObject.h"
#include "engine/math/Color.h"

namespace engine {

// The one OpenGL device. The game's screen is an offscreen target of Screen's size in both
// backends; the window backend scales it into the window when presenting. The contexts
// themselves are the backends' (engine/backends): this class only uses the one made current.
class GraphicsDevice {
  public:
    // Adopts the context a backend has made current. `release` (if given) destroys that context
    // on Shutdown, or at once when it cannot be adopted.
    static bool InitCurrentContext(std::string& error, bool headless = false,
                                   std::function<void()> release = {});
    // Forgets every GL object and lets the context go.
    static void Shutdown();
    static bool IsReady();
    static bool IsHeadless();
    static std::string RendererName();
    // The longest side of a target the device renders (texture, renderbuffer and viewport
    // limits together); 0 without a device.
    static int MaxRenderSide();

    // Binds the framebuffer of RenderTexture::active, or the screen's; with resetViewport the
    // viewport becomes the whole target.
    static bool BindActiveTarget(bool resetViewport = false);
    // Rebinds the active target after something bound another framebuffer.
    static void RestoreTargetBinding();
    static void ActiveTargetSize(int& width, int& height);

    // The screen target, (re)made at Screen's size.
    // Waits until the GPU has done every command given so far.
    static void Finish();
    static GlName ScreenFramebuffer();
    static GlName ScreenTexture();
    // The screen's pixels, rows from the bottom.
    static std::vector<Color32> ReadScreen(int& width, int& height);
    // Draws the screen target into the window's framebuffer (drawable pixels) at the given view
    // rectangle, black bars round it. The caller swaps, then restores the target binding.
    static void BlitScreenToWindow(int drawableW, int drawableH, int viewX, int viewY, int viewW,
                                   int viewH);
    // Start of a rendered frame: the screen is cleared to opaque black.
    static void BeginFrame();
    // Frames rendered so far (the screen holds a picture once this is above 0).
    static int renderedFrames();
};

}  // namespace engine
