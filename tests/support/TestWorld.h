#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/gestures/GestureEvents.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "tests/support/CleanEngine.h"

namespace engine {
class RenderTexture;
enum class KeyCode;
}  // namespace engine

namespace tiko::test {

// A device to play on.
struct Device {
    int width = 1080, height = 1920;
    int systemMemoryMB = 2048, graphicsMemoryMB = 512;
    std::string model = "TestPhone";
    float dpi = 320;
    std::optional<engine::Rect> safeArea;  // the whole screen when unset
};

// A headless game world for behaviour tests: a clean engine on a GL device of the given size,
// the baked assets of this build, an empty documents folder of its own, and scripted touches that
// go through the gesture recogniser as a player's would.
//
// Frames do not draw the cameras unless DrawEveryFrame(true) says so: ReadScreen and Screenshot
// draw the frame they read, and what the game draws into its own textures (paint, decals, photos)
// is drawn as always. Rasterising frames nobody reads is almost all of a scene test's time.
class TestWorld {
  public:
    explicit TestWorld(const Device& device = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Builds the scene now (as the program does at start).
    bool LoadScene(const std::string& name);

    void Frames(int n);
    void Seconds(float seconds);
    float frameTime() const { return frameTime_; }
    // Draws every camera at the end of each frame, as the program does (off at the start).
    void DrawEveryFrame(bool on);

    // Touches run the frames they need and return once every finger is up. Objects are found
    // by name and seen through the camera whose culling mask holds their layer.
    engine::Vector2 PointOf(const std::string& object, engine::Vector2 offset = {0, 0}) const;
    void Tap(engine::Vector2 at);
    void Tap(const std::string& object);
    void Press(engine::Vector2 at, float seconds);
    void Drag(engine::Vector2 from, engine::Vector2 to, float seconds = 0.5f);
    void Pinch(engine::Vector2 at, float delta);
    void Twist(engine::Vector2 at, float degrees);
    void Swipe2(engine::Vector2 from, engine::SwipeDirection direction);
    void Key(engine::KeyCode key);

    // What the screen shows now (renders a frame's cameras), rows from the bottom.
    std::vector<engine::Color32> ReadScreen(int& width, int& height) const;
    bool Screenshot(const std::filesystem::path& path) const;
    static std::vector<engine::Color32> ReadBack(engine::RenderTexture* texture);

    const std::filesystem::path& documents() const { return documents_; }
    // Errors (and exceptions and failed assertions) logged since the world was made.
    const std::vector<std::string>& errors() const { return engine_.errors(); }
    // Every log line since then, and a look for one.
    const std::vector<std::string>& logLines() const { return engine_.lines(); }
    // A test may clear them to count afresh.
    std::vector<std::string>& logLines() { return engine_.lines(); }
    bool Logged(const std::string& text) const { return engine_.Logged(text); }
    int LogCount(const std::string& text) const { return engine_.LogCount(text); }

    // Where tests write pictures worth looking at: <build>/test-screenshots.
    static std::filesystem::path ScreenshotDir();

  private:
    void RunScripted();

    CleanEngine engine_;
    std::filesystem::path documents_;
    float frameTime_ = 1.0f / 60.0f;
};

}  // namespace tiko::test
