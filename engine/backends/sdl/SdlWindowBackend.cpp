/*
 * Runs the game in an SDL2 window. Start opens video, window, GL context and graphics device in
 * that order, and Stop undoes whatever part of that exists, so a half-finished Start and the
 * destructor can both use it. UpdateLayout fits the game's screen into the drawable and shares the
 * result with WindowEvents, where Present reads it, and with SdlInput; it has to run after the
 * window's size changes. PumpEvents keeps the layout current and passes the events on.
 */
#include "engine/backends/sdl/SdlWindowBackend.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/WindowEvents.h"
#include "engine/backends/sdl/X11WindowManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/DeviceFacts.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Screen.h"
#include "engine/storage/File.h"

namespace engine {

SdlWindowBackend::~SdlWindowBackend() {
    Stop();
}

int SdlWindowBackend::MaxScreenSide() const {
    return GraphicsDevice::MaxRenderSide();
}

// Reads only the environment and opens nothing; a variable that is set but empty counts as no
// display.
bool SdlWindowBackend::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool SdlWindowBackend::Start(const LaunchOptions& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // These have to be set before SDL_CreateWindow, which picks the window's pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the game draws into its own screen target

    // A phone-shaped window unless the screen size says otherwise, fitted to the display.
    int gameW = options.screenWidth.value_or(1080), gameH = options.screenHeight.value_or(1920);
    // A fixed screen keeps its size when the window is resized; otherwise UpdateLayout gives it
    // the drawable's size.
    fixedScreen_ = options.screenWidth.has_value();
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Shrinks to at most 90% of the usable area and never enlarges. With 1080 x 1920 on 1280 x 800
    // the factors are 1.0, 1.07 and 0.375, so the window becomes 405 x 720.
    double scale = std::min({1.0, 0.9 * usable.w / gameW, 0.9 * usable.h / gameH});
    int winW = std::max(1, static_cast<int>(std::lround(gameW * scale)));
    int winH = std::max(1, static_cast<int>(std::lround(gameH * scale)));
    window_ =
        SDL_CreateWindow("Vumo Tiko", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Stop();
        return false;
    }
    SetIcon();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        Stop();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    SDL_GL_SetSwapInterval(1);

    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96;
    // The display's dpi is scaled by the drawable pixels per window point: at 96 dpi, a 405-point
    // window with an 810-pixel drawable gives 192.
    DeviceFacts::Apply(options, dw, dh, ddpi * static_cast<float>(dw) / static_cast<float>(winW));
    std::string glError;
    if (!GraphicsDevice::InitCurrentContext(glError)) {
        error = glError;
        Stop();
        return false;
    }
    UpdateLayout();
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlWindowBackend::UpdateLayout() {
    WindowEvents::Layout l;
    l.open = true;
    SDL_GetWindowSize(window_, &l.windowW, &l.windowH);
    SDL_GL_GetDrawableSize(window_, &l.drawableW, &l.drawableH);
    // At least 1 each way, because the sizes are divided by below.
    l.windowW = std::max(l.windowW, 1);
    l.windowH = std::max(l.windowH, 1);
    l.drawableW = std::max(l.drawableW, 1);
    l.drawableH = std::max(l.drawableH, 1);
    // Has to come before the fit, which divides by the screen's size.
    if (!fixedScreen_) Screen::SetSize(l.drawableW, l.drawableH);
    // Fit the screen's shape into the drawable, centred.
    double s = std::min(static_cast<double>(l.drawableW) / Screen::width(),
                        static_cast<double>(l.drawableH) / Screen::height());
    // A 1080 x 1920 screen in a 1280 x 800 drawable has s = 0.4167, so the view is 450 x 800 with
    // viewX 415 and viewY 0.
    l.viewW = std::max(1, static_cast<int>(std::lround(Screen::width() * s)));
    l.viewH = std::max(1, static_cast<int>(std::lround(Screen::height() * s)));
    l.viewX = (l.drawableW - l.viewW) / 2;
    l.viewY = (l.drawableH - l.viewH) / 2;
    WindowEvents::SetLayout(l);

    // Input maps window points onto the letterboxed screen (window coordinates, top-left).
    SdlInput::Viewport v;
    double sx = static_cast<double>(l.windowW) / l.drawableW,
           sy = static_cast<double>(l.windowH) / l.drawableH;
    v.windowWidth = l.windowW;
    v.windowHeight = l.windowH;
    v.x = static_cast<float>(l.viewX * sx);
    // viewY counts from the bottom and this y from the top. The two bars can differ by a pixel: a
    // drawable 801 high with a view of 600 has viewY 100 but 101 pixels above the view.
    v.y = static_cast<float>((l.drawableH - l.viewY - l.viewH) * sy);
    v.width = static_cast<float>(l.viewW * sx);
    v.height = static_cast<float>(l.viewH * sy);
    v.screenWidth = Screen::width();
    v.screenHeight = Screen::height();
    SdlInput::SetViewport(v);
}

void SdlWindowBackend::SetIcon() {
    // The program's picture, the resource "Icon", for the window's title bar and task switcher.
    std::vector<uint8_t> bytes;
    std::string error;
    File::Problem problem;
    if (!File::ReadAllBytes(Application::dataPath + "/Resources/Icon.png", bytes, &error,
                            File::kMaxMediaBytes, &problem)) {
        // A missing icon is normal and passes silently; other read problems are logged. Neither
        // stops Start.
        if (problem != File::Problem::Missing)
            Log::Warning("The window goes without its icon: " + error);
        return;
    }
    DecodedImage image;
    constexpr int kLargestIcon = 512;
    if (bytes.empty() || !ImageCodec::Decode(bytes.data(), bytes.size(), image, error,
                                             ImageLimits::Exactly(kLargestIcon, kLargestIcon)))
        return;
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which the row copies below
    // count on.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    // Decoded rows run from the bottom; SDL's from the top.
    for (int y = 0; y < image.height; ++y) {
        const Color32* row = &image.pixels[static_cast<size_t>(image.height - 1 - y) * image.width];
        // Rows are stepped by pitch, in bytes, since SDL may pad them beyond width * 4.
        auto* out = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        std::copy_n(row, image.width, reinterpret_cast<Color32*>(out));
    }
    SDL_SetWindowIcon(window_, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
    hasIcon_ = true;
}

void SdlWindowBackend::ToggleFullScreen() {
    if (!window_) return;
    // Tested first, because SDL's flags know nothing of a full screen made by hand.
    if (coveringDisplay_) {
        coveringDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
    } else if (X11WindowManager::HandlesFullScreen(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Nobody would answer SDL's request, yet SDL would take the window for display-sized
        // and draw a full screen's picture into the small window: only a strip would show.
        SDL_Rect bounds{0, 0, 0, 0};
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        // Gives up before anything has changed, so the window stays as it was.
        if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
        // The place and size are saved before the border goes and the window moves, or there would
        // be nothing to go back to.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        coveringDisplay_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    // Makes the new layout hold at once instead of with a later size event.
    UpdateLayout();
}

bool SdlWindowBackend::IsFullScreen() const {
    return window_ &&
           (coveringDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

// Drains the whole queue even after a quit event, so input and listeners still get what follows
// it; the result is false if a quit was among the events.
bool SdlWindowBackend::PumpEvents() {
    SDL_Event e;
    bool running = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        // Repeats are ignored, or holding F11 would keep switching back and forth.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            ToggleFullScreen();
        // The layout is renewed before the event is passed on, so SdlInput and the listeners
        // already work with the new size.
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateLayout();
        SdlInput::HandleEvent(e, Screen::height());
        WindowEvents::Dispatch(e);
    }
    return running;
}

void SdlWindowBackend::Present() {
    if (!window_) return;
    const WindowEvents::Layout& l = WindowEvents::layout();
    GraphicsDevice::BlitScreenToWindow(l.drawableW, l.drawableH, l.viewX, l.viewY, l.viewW,
                                       l.viewH);
    SDL_GL_SwapWindow(window_);
    GraphicsDevice::RestoreTargetBinding();
}

// Each call restarts the measurement, so a second call within a frame would return only the time
// since the first. Start sets the counter, which keeps its own loading time out of the first
// delta.
double SdlWindowBackend::RealDelta() {
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return dt;
}

// Goes in reverse order of Start: the device needs the context to release its objects, and the
// context goes before its window. Cleared handles make a repeated call skip these steps.
void SdlWindowBackend::Stop() {
    if (context_) {
        GraphicsDevice::Shutdown();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // The default layout has open = false, so HasWindow turns false.
    WindowEvents::SetLayout(WindowEvents::Layout{});
    SdlInput::ClearViewport();
    if (sdlStarted_) {
        // Gives back only the video subsystem that Start opened; other parts of SDL stay up.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdlStarted_ = false;
    }
}

}  // namespace engine
