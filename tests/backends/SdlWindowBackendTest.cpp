/*
 * Starts a private X server in a child process, opens the SDL window on it and checks the title,
 * the icon and the F11 switch. The display name links the two halves: it stays empty unless a
 * server came up, and then the test skips itself. Otherwise the name goes into the environment
 * before the window starts, because SDL reads it when it connects.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/backends/sdl/SdlWindowBackend.h"
#include "engine/runtime/LaunchOptions.h"

namespace {

// A virtual X display of its own (Xvfb), so the window can be opened on any machine that has it.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        // The process id spreads parallel runs over different first numbers: id 4242 starts at 90
        // + 42 = 132. A positive pid_ ends the search.
        for (int n = 90 + ::getpid() % 100; n < 300 && pid_ <= 0; ++n) {
            // Appended, not "…" + to_string: GCC 12 takes that for an overlapping copy (-Wrestrict).
            std::string socket = "/tmp/.X11-unix/X";
            socket += std::to_string(n);
            if (std::filesystem::exists(socket)) continue;
            std::string display = ":";
            display += std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // Waits up to 100 x 50 ms = 5 s for the socket, which shows that the server is up.
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!std::filesystem::exists(socket)) {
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
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        // Lets the constructor's loop try the next number, and makes a second call do nothing.
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_;
};

TEST(Window, HasTheGamesTitleAndIconAndF11TogglesTheWholeScreen) {
    // Declared before the window, so it is destroyed after it, even when an ASSERT returns early.
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    setenv("DISPLAY", x.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    engine::Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";

    engine::SdlWindowBackend window;
    engine::LaunchOptions options;
    options.screenWidth = 540;
    options.screenHeight = 960;
    std::string error;
    ASSERT_TRUE(window.Start(options, error)) << error;
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Vumo Tiko");
    EXPECT_TRUE(window.hasIcon());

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

}  // namespace
