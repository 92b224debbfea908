/*
 * Opens the SDL window on a virtual X display and checks its title, its icon and that F11 switches
 * full screen on and off with the picture kept whole. VirtualDisplay runs Xvfb and WindowManager
 * runs jwm on it, each as a child process that its destructor ends. The picture test draws plain
 * orange frames, reads the display back with Capture and compares the orange box between states.
 * DISPLAY must be set before the window starts, and the display must outlive everything connected
 * to it. Where a needed program is missing, the tests skip.
 */
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sdl/SdlWindowBackend.h"
#include "engine/core/Application.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Screen.h"
#include "engine/math/Rect.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/storage/File.h"
// Last: Xlib's macros (None, Bool, Status) would spoil the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A virtual X display of its own (Xvfb), so the window can be opened on any machine that has it.
class VirtualDisplay {
  public:
    // On any failure display_ stays empty, which the tests take as the sign to skip.
    VirtualDisplay() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        // Starts between 90 and 189 by process id, so that test processes running together rarely
        // try the same number: id 4321 starts at 111. The loop ends once a server is kept.
        for (int n = 90 + ::getpid() % 100; n < 300 && pid_ <= 0; ++n) {
            // Appended, not "…" + to_string: GCC 12 takes that for an overlapping copy
            // (-Wrestrict).
            std::string socket = "/tmp/.X11-unix/X";
            socket += std::to_string(n);
            // A socket already there means the number is taken, or was left behind; either way the
            // next one is tried.
            if (std::filesystem::exists(socket)) continue;
            std::string display = ":";
            display += std::to_string(n);
            pid_ = ::fork();
            // In the child, execlp returns only if it fails. Then _exit leaves at once, without
            // running the exit handlers copied from the test process.
            if (pid_ == 0) {
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // Waits up to 100 times 50 ms, five seconds, for the server to open its socket.
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!std::filesystem::exists(socket)) {
                // Also sets pid_ back to -1, without which the loop would end here with no
                // display.
                Stop();
                continue;
            }
            display_ = display;
        }
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& display() const { return display_; }

  private:
    void Stop() {
        // The guard matters: kill with -1 would signal every process this user may signal, and
        // with 0 the whole process group.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_;
};

// A small window manager on that display (jwm, from the Debian packages), ready once it has
// named itself on the root window.
class WindowManager {
  public:
    explicit WindowManager(const std::string& display) {
        if (std::system("command -v jwm > /dev/null 2>&1") != 0) return;
        // An empty configuration: no tray, no start-up programs.
        config_ =
            std::filesystem::temp_directory_path() / ("tiko-jwmrc-" + std::to_string(::getpid()));
        engine::File::WriteAllText(config_.string(), "<?xml version=\"1.0\"?><JWM></JWM>\n");
        pid_ = ::fork();
        // DISPLAY is set in the child alone; the test process keeps its own environment.
        if (pid_ == 0) {
            ::setenv("DISPLAY", display.c_str(), 1);
            ::execlp("jwm", "jwm", "-f", config_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        Display* x = XOpenDisplay(display.c_str());
        if (!x) return;
        // False means the atom is made if it does not exist yet, so the wait can begin before the
        // window manager has used the name.
        Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
        for (int i = 0; i < 100 && !ready_; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // The call succeeds even when the property is missing, with a count of 0, so the count
            // of 1 is what shows the manager is up.
            ready_ =
                XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
                count == 1;
            // Xlib allocates the data on each successful round, and the caller has to free it.
            if (data) XFree(data);
            if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XCloseDisplay(x);
    }
    ~WindowManager() {
        // The path is empty when jwm was not found, and then there is no file to remove.
        if (!config_.empty()) std::filesystem::remove(config_);
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::filesystem::path config_;
};

TEST(Window, HasTheGamesTitleAndIconAndF11TogglesTheWholeScreen) {
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    setenv("DISPLAY", x.display().c_str(), 1);
    // Keeps SDL from opening its window on a Wayland desktop instead of the virtual display.
    unsetenv("WAYLAND_DISPLAY");
    engine::Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";

    engine::SdlWindowBackend window;
    engine::LaunchOptions options;
    options.screenWidth = 540;
    options.screenHeight = 960;
    std::string error;
    ASSERT_TRUE(window.Start(options, error)) << error;
    // Start leaves its GL context current on this thread, which gives the test a way to the
    // window.
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Vumo Tiko");
    EXPECT_TRUE(window.hasIcon());

    // The event goes through SDL's queue, and PumpEvents handles it at once, so the state can be
    // checked straight after.
    auto pressF11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(w);
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        window.PumpEvents();
    };
    EXPECT_FALSE(window.IsFullScreen());
    pressF11();
    EXPECT_TRUE(window.IsFullScreen());
    pressF11();
    EXPECT_FALSE(window.IsFullScreen());
    window.Stop();
    unsetenv("DISPLAY");
}

// What the display shows: the root window's pixels, top row first.
struct Shown {
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels;
    // The box of the game's picture (the test's orange) and how many pixels of it are orange.
    engine::Rect box;
    long orange = 0;
};

// If the image cannot be read, the result has the display's size but no pixels and no orange.
Shown Capture(Display* x) {
    Shown s;
    XWindowAttributes root{};
    XGetWindowAttributes(x, DefaultRootWindow(x), &root);
    s.width = root.width;
    s.height = root.height;
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, s.width, s.height, AllPlanes, ZPixmap);
    if (!image) return s;
    // The limits start inside out, so the first orange pixel sets all four, and maxX still at -1
    // means none was found.
    int minX = s.width, minY = s.height, maxX = -1, maxY = -1;
    s.pixels.resize(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int px = 0; px < s.width; ++px) {
            // Takes the pixel as red, green and blue from the high byte down, on the 24-bit screen
            // Xvfb was started with.
            unsigned long p = XGetPixel(image, px, y);
            engine::Color32 c{static_cast<uint8_t>((p >> 16) & 255),
                              static_cast<uint8_t>((p >> 8) & 255), static_cast<uint8_t>(p & 255),
                              255};
            // The rows are stored upside down: on a display 1024 high, y 0 goes to row 1023. The
            // box below keeps y counted from the top.
            s.pixels[static_cast<size_t>(s.height - 1 - y) * s.width + px] = c;
            // The clear colour comes out near (255, 128, 0); the limits leave room for rounding.
            if (c.r > 200 && c.g > 100 && c.g < 160 && c.b < 60) {
                ++s.orange;
                minX = std::min(minX, px);
                maxX = std::max(maxX, px);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    XDestroyImage(image);
    // Both ends belong to the box, hence the + 1: pixels 10 to 19 are 10 wide.
    if (maxX >= 0) s.box = engine::Rect(minX, minY, maxX - minX + 1, maxY - minY + 1);
    return s;
}

struct Desk {
    const char* name;
    bool windowManager;
    // GoogleTest finds this by the argument's type and prints the name instead of raw bytes.
    friend void PrintTo(const Desk& d, std::ostream* os) { *os << d.name; }
};

class WholeScreen : public ::testing::TestWithParam<Desk> {};

// The game's picture (here one colour, drawn as the game draws its frames) stays whole in the
// window, in full screen and back, however often F11 is pressed.
TEST_P(WholeScreen, FullScreenAndBackKeepTheWholePicture) {
    VirtualDisplay xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    // Declared after xvfb, so it is destroyed first and jwm is ended while its display still runs.
    std::unique_ptr<WindowManager> manager;
    if (GetParam().windowManager) {
        manager = std::make_unique<WindowManager>(xvfb.display());
        if (!manager->ready()) GTEST_SKIP() << "no window manager (jwm) to run";
    }
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    engine::Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";
    Display* x = XOpenDisplay(xvfb.display().c_str());
    ASSERT_TRUE(x);

    engine::SdlWindowBackend window;
    engine::LaunchOptions options;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    std::string error;
    ASSERT_TRUE(window.Start(options, error)) << error;
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    // Thirty frames with 15 ms between them give the window at least 450 ms to settle after a
    // switch, drawing at the current screen size each time. The capture is taken after the last
    // one.
    auto frames = [&] {
        for (int i = 0; i < 30; ++i) {
            window.PumpEvents();
            glBindFramebuffer(GL_FRAMEBUFFER, engine::GraphicsDevice::ScreenFramebuffer());
            glViewport(0, 0, engine::Screen::width(), engine::Screen::height());
            glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            window.Present();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        XSync(x, False);
        return Capture(x);
    };
    // Only queues the key; the PumpEvents in the next call of frames acts on it.
    auto pressF11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(w);
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
    };
    auto save = [&](const Shown& s, const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(TIKO_BINARY_DIR) / "test-screenshots";
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> png =
            engine::ImageCodec::EncodePNG(s.pixels.data(), s.width, s.height, 3);
        std::string file = std::string("window-") + GetParam().name + "-" + name + ".png";
        engine::File::WriteAllBytes((dir / file).string(), png);
    };
    // The picture is whole if every pixel of its box is orange: a box of 540 x 960 needs 518400. A
    // gap or something lying over it makes the count smaller.
    auto whole = [](const Shown& s) {
        return s.orange == static_cast<long>(s.box.width) * static_cast<long>(s.box.height);
    };

    const Shown windowed = frames();
    // Without any orange there is no box to measure, so the test stops here.
    ASSERT_GT(windowed.orange, 0);
    EXPECT_TRUE(whole(windowed));
    // The phone's shape, nearly as high as the display.
    EXPECT_NEAR(windowed.box.width / windowed.box.height, 1080.0f / 1920.0f, 0.01f);
    EXPECT_GT(windowed.box.height, 0.8f * windowed.height);
    // The second round starts from a window that has already been switched, so anything the first
    // left changed can show.
    for (int round = 1; round <= 2; ++round) {
        pressF11();
        const Shown full = frames();
        EXPECT_TRUE(window.IsFullScreen());
        // The display's whole height, the phone's shape, in the middle.
        EXPECT_TRUE(whole(full)) << round;
        EXPECT_EQ(full.box.height, full.height) << round;
        // On the display of 1280 x 1024 this is 576 wide, with its left edge at 352 to be in the
        // middle; the 1.5 pixels allow for rounding.
        EXPECT_NEAR(full.box.width, full.height * 1080.0f / 1920.0f, 1.5f) << round;
        EXPECT_NEAR(full.box.x + full.box.width / 2, full.width / 2.0f, 1.5f) << round;
        if (round == 1) save(full, "full-screen");
        pressF11();
        const Shown back = frames();
        EXPECT_FALSE(window.IsFullScreen());
        EXPECT_TRUE(whole(back)) << round;
        // Place and size must match the first window exactly, with no tolerance, so even a shift
        // of one pixel fails.
        EXPECT_EQ(back.box.x, windowed.box.x) << round;
        EXPECT_EQ(back.box.y, windowed.box.y) << round;
        EXPECT_EQ(back.box.width, windowed.box.width) << round;
        EXPECT_EQ(back.box.height, windowed.box.height) << round;
        if (round == 2) save(back, "after-f11-twice");
    }
    // The window and then the test's own connection close while the server still runs; xvfb ends
    // it when the test returns.
    window.Stop();
    XCloseDisplay(x);
    // The display is about to go, so its name must not stay behind for later tests.
    unsetenv("DISPLAY");
}

// Each name also becomes part of the test's name, which allows no spaces or dashes, and of the
// screenshot's file name.
INSTANTIATE_TEST_SUITE_P(Desks, WholeScreen,
                         ::testing::Values(Desk{"BareX", false}, Desk{"WithWindowManager", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
