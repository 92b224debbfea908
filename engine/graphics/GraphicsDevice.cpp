/*
 * Holds the one device state: whether a context is adopted, the offscreen framebuffer that stands
 * for the screen, and the frame count. InitCurrentContext comes first, with the context already
 * current; it checks the context, starts a GlContext generation and makes the screen target.
 * Drawing and reading then go through EnsureScreen, which remakes that target when Screen's size
 * changes, and BindActiveTarget chooses between it and the active RenderTexture. Shutdown frees
 * the GL objects while the context lives and then runs the release callback.
 */
#include "engine/graphics/GraphicsDevice.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Screen.h"

namespace engine {
namespace {

struct DeviceState {
    bool ready = false;
    bool headless = false;
    std::function<void()> release;  // destroys the context, when a backend gave one
    GlFramebuffer screenFbo;
    GlTexture screenColor;
    GlRenderbuffer screenDepth;
    int screenW = 0, screenH = 0;
    int frames = 0;
};

DeviceState& D() {
    static DeviceState d;
    return d;
}

void SetDefaults() {
    // Clockwise triangles face the viewer in the game's left-handed world.
    glFrontFace(GL_CW);
    // RGBA8 rows are a multiple of 4 bytes at any width, so with this alignment ReadScreen gets
    // its rows without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_SCISSOR_TEST);
}

bool EnsureScreen() {
    DeviceState& d = D();
    if (!d.ready) return false;
    int w = Screen::width(), h = Screen::height();
    // valid() also fails for a framebuffer of an earlier context, so a new context gets a new
    // target even at the same size.
    if (d.screenFbo.valid() && d.screenW == w && d.screenH == h) return true;
    // Emptied first and refilled near the end, so the framebuffer does not outlast the attachments
    // replaced below.
    d.screenFbo = GlFramebuffer();
    d.screenColor = GlTexture(GenTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.screenColor.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    d.screenDepth = GlRenderbuffer(GenRenderbuffer());
    glBindRenderbuffer(GL_RENDERBUFFER, d.screenDepth.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    d.screenFbo = GlFramebuffer(GenFramebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, d.screenFbo.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.screenColor.id(),
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              d.screenDepth.id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GraphicsDevice: the screen framebuffer is incomplete");
        // An empty handle makes the next call try again instead of taking the early return.
        d.screenFbo = GlFramebuffer();
        return false;
    }
    d.screenW = w;
    d.screenH = h;
    // A rebuild leaves the screen framebuffer bound with a full viewport, while the early return
    // above touches no GL state. Callers therefore bind what they need afterwards. The clear is
    // needed because new storage has undefined contents.
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

bool FinishInit(std::string& error) {
    if (!GlApi::Sufficient(error)) return false;
    // Both marks must be set before EnsureScreen: it returns false unless the device is ready, and
    // its new objects are stamped with the current generation.
    GlContext::Begin();
    D().ready = true;
    SetDefaults();
    if (!EnsureScreen()) {
        error = "cannot make the screen framebuffer";
        GlContext::End();
        D().ready = false;
        return false;
    }
    return true;
}

}  // namespace

bool GraphicsDevice::InitCurrentContext(std::string& error, bool headless,
                                        std::function<void()> release) {
    if (D().ready) Shutdown();
    DeviceState& d = D();
    d.headless = headless;
    if (!FinishInit(error)) {
        if (release) release();
        return false;
    }
    // Stored only after success, so a context that was refused is released above and not again by
    // Shutdown.
    d.release = std::move(release);
    return true;
}

void GraphicsDevice::Shutdown() {
    DeviceState& d = D();
    if (!d.ready) return;
    RenderTexture::SetActive(nullptr);
    // The handles must be emptied before GlContext::End, because afterwards they would drop their
    // names without deleting them.
    d.screenFbo = GlFramebuffer();
    d.screenColor = GlTexture();
    d.screenDepth = GlRenderbuffer();
    d.screenW = d.screenH = 0;
    GlContext::End();
    d.ready = false;
    // The callback is moved out and runs with ready already false, so a nested Shutdown returns at
    // once. A moved-from std::function has an unspecified value, hence the explicit null that
    // follows.
    if (auto release = std::move(d.release)) release();
    d.release = nullptr;
    d.frames = 0;
}

bool GraphicsDevice::IsReady() {
    return D().ready;
}
bool GraphicsDevice::IsHeadless() {
    return D().headless;
}

int GraphicsDevice::MaxRenderSide() {
    if (!D().ready) return 0;
    GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The tightest limit wins: with 16384 for textures and renderbuffers but a viewport of 8192 by
    // 8192, the answer is 8192.
    return std::min({texture, renderbuffer, viewport[0], viewport[1]});
}

std::string GraphicsDevice::RendererName() {
    if (!D().ready) return "none";
    const GLubyte* r = glGetString(GL_RENDERER);
    return r ? reinterpret_cast<const char*>(r) : "unknown";
}

bool GraphicsDevice::BindActiveTarget(bool resetViewport) {
    if (!D().ready) return false;
    RenderTexture* rt = RenderTexture::active();
    if (rt && rt->IsCreated()) {
        glBindFramebuffer(GL_FRAMEBUFFER, rt->glFramebuffer());
    } else {
        if (!EnsureScreen()) return false;
        // Needed even after EnsureScreen, which binds the framebuffer only when it has to remake
        // it.
        glBindFramebuffer(GL_FRAMEBUFFER, D().screenFbo.id());
    }
    if (resetViewport) {
        int w = 0, h = 0;
        ActiveTargetSize(w, h);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
    }
    return true;
}

void GraphicsDevice::RestoreTargetBinding() {
    // Passing false keeps the viewport and scissor the caller had set, unless the screen target
    // has to be remade.
    BindActiveTarget(false);
}

void GraphicsDevice::ActiveTargetSize(int& width, int& height) {
    RenderTexture* rt = RenderTexture::active();
    if (rt) {
        width = rt->width();
        height = rt->height();
    } else {
        width = Screen::width();
        height = Screen::height();
    }
}

void GraphicsDevice::BlitScreenToWindow(int drawableW, int drawableH, int viewX, int viewY,
                                        int viewW, int viewH) {
    // Fetched before the window is bound, since remaking the screen target would change the
    // framebuffer binding.
    GLuint screen = ScreenFramebuffer();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test and colour mask also limit glClear, so both are reset to blacken the whole
    // window, bars included. Without a screen target the window still ends up black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableW, drawableH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!screen) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen);
    // glBlitFramebuffer takes corners, not sizes: a view at x 100 that is 600 wide runs from 100
    // to 700.
    glBlitFramebuffer(0, 0, Screen::width(), Screen::height(), viewX, viewY, viewX + viewW,
                      viewY + viewH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

GLuint GraphicsDevice::ScreenFramebuffer() {
    return EnsureScreen() ? D().screenFbo.id() : 0;
}
GLuint GraphicsDevice::ScreenTexture() {
    return EnsureScreen() ? D().screenColor.id() : 0;
}

std::vector<Color32> GraphicsDevice::ReadScreen(int& width, int& height) {
    // On failure the caller gets zero sizes with an empty vector.
    width = height = 0;
    if (!EnsureScreen()) return {};
    width = D().screenW;
    height = D().screenH;
    std::vector<Color32> pixels(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_FRAMEBUFFER, D().screenFbo.id());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    RestoreTargetBinding();
    return pixels;
}

void GraphicsDevice::BeginFrame() {
    if (!EnsureScreen()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, D().screenFbo.id());
    glViewport(0, 0, D().screenW, D().screenH);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the write masks, so a pass that left depth writes off would otherwise keep the
    // last frame's depth.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reached only when the screen target exists, so a frame skipped above is not counted.
    ++D().frames;
    RenderTexture::SetActive(nullptr);
}

int GraphicsDevice::renderedFrames() {
    return D().frames;
}

void GraphicsDevice::Finish() {
    if (D().ready) glFinish();
}

}  // namespace engine
