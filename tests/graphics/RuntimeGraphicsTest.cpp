/*
 * Runs the real runtime headless from a script and judges it from outside, by its exit code, the
 * screen and system values it leaves behind and the PNG it saves. A test fills in LaunchOptions
 * and calls Run, which writes the script into the test's own directory, points the options at it
 * and starts the runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "GraphicsFixture.h"
#include "engine/backends/headless/Install.h"
#include "engine/graphics/Install.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RuntimeGraphics : public GraphicsTest {
  protected:
    void SetUp() override {
        // The base set-up goes first, since it provides the GL device.
        GraphicsTest::SetUp();
        InstallGraphics();
        InstallHeadlessBackend();
        dir_ = fs::path(TIKO_BINARY_DIR) / "test-graphics" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, so an old screenshot cannot pass for a new one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    int Run(const std::string& script, LaunchOptions o) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the runtime reads it.
        std::ofstream(dir_ / "script.json") << script;
        o.headless = true;
        o.script = (dir_ / "script.json").string();
        o.dataDir = (dir_ / "data").string();
        return Runtime::Run(o);
    }
    fs::path dir_;
};

TEST_F(RuntimeGraphics, ScreenshotStepWritesTheRenderedDemoFrame) {
    LaunchOptions o;
    o.scene = "GraphicsDemo";
    o.screenWidth = 360;
    o.screenHeight = 640;
    o.dpi = 401;
    o.systemMemoryMB = 399;
    o.graphicsMemoryMB = 300;
    o.model = "Test Phone";
    std::string shot = (dir_ / "shots" / "demo.png").string();
    ASSERT_EQ(Run(R"([{"frames": 30}, {"screenshot": ")" + shot + R"("}, {"quit": true}])", o), 0);
    EXPECT_EQ(Screen::width(), 360);
    EXPECT_FLOAT_EQ(Screen::dpi(), 401);
    EXPECT_EQ(SystemInfo::systemMemorySize() + SystemInfo::graphicsMemorySize(), 699);
    EXPECT_EQ(SystemInfo::deviceModel(), "Test Phone");

    auto png = ReadFile(shot);
    ASSERT_FALSE(png.empty());
    Texture2D img(1, 1);
    ASSERT_TRUE(img.LoadImage(png));
    EXPECT_EQ(img.width(), 360);
    EXPECT_EQ(img.height(), 640);
    EXPECT_EQ(img.format(), TextureFormat::RGB24);
    // Sky at the top, the lit cube in the middle, the floor below: not one flat colour.
    Color32 sky = img.GetPixels32()[639 * 360 + 180];
    // Row 639 is the top one, as rows count from the bottom, and column 180 is its middle.
    EXPECT_TRUE(Near(sky, Color32(140, 191, 242, 255), 2));
    std::set<uint32_t> colours;
    // Packs red, green and blue into one key and leaves out alpha, which is constant in an RGB24
    // picture.
    for (const Color32& c : img.GetPixels32()) colours.insert(c.r | (c.g << 8) | (c.b << 16));
    EXPECT_GT(colours.size(), 200u);
    fs::copy_file(shot, fs::path(TIKO_BINARY_DIR) / "graphics-demo.png",
                  fs::copy_options::overwrite_existing);
}

TEST_F(RuntimeGraphics, BadScreenshotStepsAreRefusedBeforeTheFirstFrame) {
    LaunchOptions o;
    o.scene = "GraphicsDemo";
    // A path of the wrong type and an empty path: both must end the run with code 2.
    for (const char* script : {R"([{"screenshot": 3}])", R"([{"screenshot": ""}])"}) {
        EXPECT_EQ(Run(script, o), 2) << script;
    }
}

}  // namespace
