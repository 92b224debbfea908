#include "engine/backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/web/WebInput.h"
#include "engine/backends/web/WebStream.h"
#include "engine/core/Application.h"
#include "engine/graphics/DeviceFacts.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// A scripted run on the fixed clock has no need to wait for the display: it runs frames for
// this long in each of the browser's frame callbacks.
constexpr double kFastForwardMs = 14.0;

struct Letterbox {
    int drawableW = 1, drawableH = 1, viewX = 0, viewY = 0, viewW = 1, viewH = 1;
};
Letterbox g_box;
bool g_resized = true;
bool* g_lost = nullptr;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // A hidden tab is a paused app: the game saves what it has.
    Application::isFocused = !e->hidden;
    Application::SendPause(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    if (g_lost) *g_lost = true;
    return EM_TRUE;  // keeps the context restorable
}
EM_BOOL OnContextRestored(int, const void*, void*) {
    // The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
    // clang-format off
    // Every texture, target and program went with the context; the saved character is in the
    // documents folder, so the page starts again from it.
    EM_ASM(location.reload());
    return EM_TRUE;
}

// The page counts the frames shown, and notes when the first one was (for the page's loading
// screen and for tests measuring the start and the frame rate). After the first one the rest
// of the game's files may come: they no longer hold the menu up.
EM_JS(void, MarkFrame, (), {
    var now = performance.now();
    Module.tikoFrames = (Module.tikoFrames || 0) + 1;
    if (!Module.tikoFirstFrame) {
        Module.tikoFirstFrame = now;
        if (Module.tikoStartStream) Module.tikoStartStream();
    }
    if (Module.tikoLastFrame)
        Module.tikoLongestFrame =
            Math.max(Module.tikoLongestFrame || 0, now - Module.tikoLastFrame);
    Module.tikoLastFrame = now;
});

// CSS pixels per inch. Browsers keep 96 on a desktop screen; on phones and tablets, whose
// pointer is a finger, a CSS pixel is the platform's own 1/160 inch (about 1/130 on the largest
// tablets). Counting 96 there made every finger-sized target about 40 % too small.
EM_JS(double, CssPixelsPerInch, (), {
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return coarse ? 160 : 96;
});

// The canvas's pixels per CSS pixel: the device's ratio times the page's render scale, which
// app.js lowers (never below half) while frames come too slowly.
EM_JS(double, RenderScale, (), {
    var s = Module.tikoRenderScale || 1;
    return Math.min(1, Math.max(0.5, s));
});

}  // namespace

WebBackend::~WebBackend() { Stop(); }

bool WebBackend::Start(const LaunchOptions& options, std::string& error) {
    fixedScreen_ = options.screenWidth.has_value();
    fastForward_ = options.script.has_value() && options.fixedDt.has_value();
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double dpr = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int w = std::max(1, static_cast<int>(std::lround(cssW * dpr)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * dpr)));
    emscripten_set_canvas_element_size(kCanvas, w, h);
    DeviceFacts::Apply(options, w, h, static_cast<float>(CssPixelsPerInch() * dpr));

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;  // the game draws into its own screen target
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        error = "this browser gives no WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    std::string glError;
    if (!GraphicsDevice::InitCurrentContext(glError)) {
        error = glError;
        return false;
    }
    g_lost = &lost_;
    emscripten_set_webglcontextlost_callback(
        kCanvas, this, EM_TRUE, reinterpret_cast<em_webgl_context_callback>(OnContextLost));
    emscripten_set_webglcontextrestored_callback(
        kCanvas, this, EM_TRUE, reinterpret_cast<em_webgl_context_callback>(OnContextRestored));
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                   [](int, const EmscriptenUiEvent*, void*) -> EM_BOOL {
                                       g_resized = true;
                                       return EM_FALSE;
                                   });
    emscripten_set_orientationchange_callback(
        this, EM_FALSE, [](int, const EmscriptenOrientationChangeEvent*, void*) -> EM_BOOL {
            g_resized = true;
            return EM_FALSE;
        });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    WebInput::Install(kCanvas);
    WebStream::Start();
    UpdateSize();
    lastTime_ = emscripten_get_now();
    return true;
}

void WebBackend::UpdateSize() {
    g_resized = false;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    cssW = std::max(cssW, 1.0);
    cssH = std::max(cssH, 1.0);
    const double dpr = std::max(1.0, emscripten_get_device_pixel_ratio()) * RenderScale();
    Letterbox& b = g_box;
    b.drawableW = std::max(1, static_cast<int>(std::lround(cssW * dpr)));
    b.drawableH = std::max(1, static_cast<int>(std::lround(cssH * dpr)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    if (cw != b.drawableW || ch != b.drawableH)
        emscripten_set_canvas_element_size(kCanvas, b.drawableW, b.drawableH);
    if (!fixedScreen_) Screen::SetSize(b.drawableW, b.drawableH);
    const double s = std::min(static_cast<double>(b.drawableW) / Screen::width(),
                              static_cast<double>(b.drawableH) / Screen::height());
    b.viewW = std::max(1, static_cast<int>(std::lround(Screen::width() * s)));
    b.viewH = std::max(1, static_cast<int>(std::lround(Screen::height() * s)));
    b.viewX = (b.drawableW - b.viewW) / 2;
    b.viewY = (b.drawableH - b.viewH) / 2;
    WebInput::SetMapping(cssW, cssH, Screen::width(), Screen::height());
}

bool WebBackend::PumpEvents() {
    // The browser delivers events between frames; what is left is to follow the canvas size.
    if (g_resized) UpdateSize();
    return true;
}

void WebBackend::Present() {
    if (lost_ || context_ <= 0) return;
    const Letterbox& b = g_box;
    GraphicsDevice::BlitScreenToWindow(b.drawableW, b.drawableH, b.viewX, b.viewY, b.viewW,
                                       b.viewH);
    GraphicsDevice::RestoreTargetBinding();
    MarkFrame();
}

double WebBackend::RealDelta() {
    const double now = emscripten_get_now();
    const double dt = (now - lastTime_) / 1000.0;
    lastTime_ = now;
    return dt;
}

void WebBackend::Stop() {
    if (context_ > 0) {
        GraphicsDevice::Shutdown();
        emscripten_webgl_destroy_context(context_);
        context_ = 0;
    }
}

void WebBackend::RunLoop(std::function<bool()> frame, std::function<void()> finish) {
    frame_ = std::move(frame);
    finish_ = std::move(finish);
    // 0 frames a second: the browser's frame callback sets the pace; the call returns, and
    // the page's event loop calls Tick from then on.
    emscripten_set_main_loop_arg(&WebBackend::Tick, this, 0, 0);
}

void WebBackend::Tick(void* arg) {
    auto* self = static_cast<WebBackend*>(arg);
    if (self->lost_ || !self->frame_) return;
    const double start = emscripten_get_now();
    do {
        if (!self->frame_()) {
            emscripten_cancel_main_loop();
            self->frame_ = nullptr;
            if (self->finish_) self->finish_();
            EM_ASM(if (Module.onGameEnded) Module.onGameEnded());
            return;
        }
    } while (self->fastForward_ && emscripten_get_now() - start < kFastForwardMs);
}

}  // namespace engine
// clang-format on
