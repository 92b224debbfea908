/*
 * Drives the start menu on simulated devices and judges it by what is drawn. Each test sets up a
 * Device, builds a GameWorld on it, opens a scene, lets simulated time run and then saves or reads
 * the screen. One path goes from the intro through play to the editor, one checks the pixels of
 * the white fade, and one cuts the presets out of the menu and lays them on a sheet. The date
 * override is shared state outside the worlds, so it is set before a menu opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimateBox.h"
#include "src/editor/InputManager.h"
#include "tests/scenes/StartMenuWorld.h"

namespace scene_test {
namespace {

using engine::Color32;
using tiko::test::Device;
using tiko::test::TestWorld;

struct Screen {
    const char* name;
    int width, height;
};

class StartMenuScreenshots : public ::testing::TestWithParam<Screen> {
  protected:
    // A fixed June day keeps the Christmas presets off the shelf, so the pictures don't depend on
    // the day the tests run.
    void SetUp() override { engine::DateTime::SetOverride("2026-06-15"); }
    void TearDown() override { engine::DateTime::ClearOverride(); }
};

// The start menu as a child first sees it, from the intro on, and the editor behind its play
// button.
TEST_P(StartMenuScreenshots, TheMenuAndTheEditorBehindPlay) {
    const Screen screen = GetParam();
    Device device;
    device.width = screen.width;
    device.height = screen.height;
    GameWorld game(device);
    engine::PlayerPrefs::SetInt("launchCount", 3);
    ASSERT_TRUE(game.Open("IntroScene"));
    ASSERT_TRUE(game.PlayUntilScene("MenuScene", 1.0f));
    game.world.Seconds(4.5f);  // slid down, controls in, the button pulsing, the host's tiles up
    const auto dir = TestWorld::ScreenshotDir() / "startmenu";
    ASSERT_TRUE(game.world.Screenshot(dir / (std::string(screen.name) + "_StartMenu.png")));

    game.world.Tap("PlayButton");
    game.world.Seconds(0.5f);
    ASSERT_TRUE(game.world.Screenshot(dir / (std::string(screen.name) + "_PlayPressed.png")));
    ASSERT_TRUE(game.PlayUntilScene("EditCharacter_Velin", 4.0f));
    // An active editor scene is not enough for the picture: the loop runs until input is enabled
    // and root_box is OnScreen in the same frame, or 20 simulated seconds have passed. Both
    // objects are looked up again after each frame, and root_box must exist from the first one.
    bool arrived = false;
    for (float t = 0; t < 20.0f && !arrived; t += game.world.frameTime()) {
        game.world.Frames(1);
        auto* router = engine::Camera::main()->GetComponent<tiko::InputManager>();
        auto* box = engine::GameObject::Find("root_box")->GetComponent<tiko::AnimateBox>();
        arrived = router->inputEnabled && box->animState == tiko::BoxAnimationState::OnScreen;
    }
    ASSERT_TRUE(arrived);
    game.world.Seconds(0.6f);
    ASSERT_TRUE(game.world.Screenshot(dir / (std::string(screen.name) + "_EditorThroughPlay.png")));
    // Adds one failure for each error and carries on, so a run reports them all together.
    for (const std::string& e : game.world.errors()) ADD_FAILURE() << screen.name << ": " << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, StartMenuScreenshots,
                         ::testing::Values(Screen{"Phone1080x1920", 1080, 1920},
                                           Screen{"Tablet1536x2048", 1536, 2048},
                                           Screen{"Tablet1280x800", 1280, 800}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores; it also starts the
                             // screenshot file names.
                             return std::string(info.param.name);
                         });

// Play fades the whole screen to white: the title, the play button's sun and the host's tiles
// go with the scene, whether the tiles were up or only due when play was pressed.
struct WhiteFadeCase {
    const char* name;
    float pressAt;  // seconds after the menu opened; the tiles come up at 4
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WhiteFadeCase.
void PrintTo(const WhiteFadeCase& c, std::ostream* os) {
    *os << "play at " << c.pressAt << " s";
}

class MenuWhiteFade : public ::testing::TestWithParam<WhiteFadeCase> {
  protected:
    void SetUp() override { engine::DateTime::SetOverride("2026-06-15"); }
    void TearDown() override { engine::DateTime::ClearOverride(); }
};

TEST_P(MenuWhiteFade, NothingStaysOverTheWhite) {
    const WhiteFadeCase c = GetParam();
    Device device;
    device.width = 540;
    device.height = 960;
    GameWorld game(device);
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(c.pressAt);
    game.world.Tap("PlayButton");
    // The white starts 0.9 s after the press and takes a second; the scene goes at 2 s.
    game.world.Seconds(1.95f);
    // The picture is read in the narrow gap between full white at 1.9 s and the scene change at 2
    // s. This makes sure the pixels still belong to the menu and not to the scene after it.
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
    int w = 0, h = 0;
    const std::vector<Color32> screen = game.world.ReadScreen(w, h);
    int coloured = 0;
    // The darkest channel decides, so a bright tint counts too: (255, 255, 200) is coloured, (240,
    // 240, 240) passes as white.
    for (const Color32& p : screen) coloured += std::min({p.r, p.g, p.b}) < 240;
    EXPECT_EQ(coloured, 0) << "of " << w * h << " pixels";
    if (coloured > 0)
        game.world.Screenshot(TestWorld::ScreenshotDir() / "startmenu" /
                              (std::string("WhiteFade_") + c.name + ".png"));
    for (const std::string& e : game.world.errors()) ADD_FAILURE() << e;
}

// Pressed at 3.5 s, the tiles fall due 0.5 s later, before the white starts at 0.9 s, so they
// could still come up during the fade. Pressed at 5 s, they are already there.
INSTANTIATE_TEST_SUITE_P(Press, MenuWhiteFade,
                         ::testing::Values(WhiteFadeCase{"WithTheTilesUp", 5.0f},
                                           WhiteFadeCase{"BeforeTheTilesCome", 3.5f}),
                         [](const ::testing::TestParamInfo<WhiteFadeCase>& info) {
                             return std::string(info.param.name);
                         });

// Every preset on the shelf, in id order on one sheet: the hidden corner walks the shelf through
// the ordinary presets, a Christmas day through the Christmas ones.
TEST(PresetContactSheet, EveryPresetOnTheShelf) {
    Device device;
    device.width = 1280;
    device.height = 800;
    // Keyed by preset id, which gives the sheet its order and keeps one picture for a preset that
    // turns up again.
    std::map<int, std::vector<Color32>> cells;
    int cellW = 0, cellH = 0;
    for (const char* date : {"2026-06-15", "2026-12-24"}) {
        engine::DateTime::SetOverride(date);
        GameWorld game(device);
        ASSERT_TRUE(game.Open("MenuScene"));
        game.world.Seconds(4.0f);
        // The characters alone: the title and the button would stand in some of the pictures, so
        // the GUI camera is off and the shelf is walked on without touching its corner.
        engine::GameObject::Find("Camera")->GetComponent<engine::Camera>()->SetEnabled(false);
        for (int press = 0; press < 12; ++press) {
            tiko::LoadCharacter_StartMenu* shelf = GameWorld::Shelf();
            game.world.Frames(1);
            int w = 0, h = 0;
            std::vector<Color32> screen = game.world.ReadScreen(w, h);
            engine::Camera* camera = engine::Camera::main();
            for (int rig = 1; rig <= 3; ++rig) {
                // The rigs are numbered from 1, the dressed array from 0.
                const int id = shelf->dressed[static_cast<size_t>(rig - 1)];
                if (cells.count(id)) continue;
                // Two opposite corners of a box around the rig, from just under the feet to above
                // the head, are projected to the screen. Taking the minimum and the absolute
                // difference gives the same rectangle whichever corner lands on the left.
                const engine::Vector3 feet = GameWorld::Rig(rig)->transform()->position();
                const engine::Vector3 low =
                    camera->WorldToScreenPoint(feet + engine::Vector3(0.15f, -0.03f, 0));
                const engine::Vector3 high =
                    camera->WorldToScreenPoint(feet + engine::Vector3(-0.15f, 0.45f, 0));
                const int x0 = std::clamp(static_cast<int>(std::min(low.x, high.x)), 0, w - 1);
                const int y0 = std::clamp(static_cast<int>(std::min(low.y, high.y)), 0, h - 1);
                // The first rig measured sets the size for all cells, since the sheet needs an
                // even grid.
                if (cellW == 0) {
                    cellW = std::min(static_cast<int>(std::abs(high.x - low.x)), w - x0);
                    cellH = std::min(static_cast<int>(std::abs(high.y - low.y)), h - y0);
                }
                std::vector<Color32> cell(static_cast<size_t>(cellW * cellH));
                // A cell reaching past the screen repeats the edge pixel: with w = 1280 and x0 =
                // 1200, columns from 80 on copy pixel 1279.
                for (int y = 0; y < cellH; ++y)
                    for (int x = 0; x < cellW; ++x)
                        cell[static_cast<size_t>(y * cellW + x)] = screen[static_cast<size_t>(
                            std::min(y0 + y, h - 1) * w + std::min(x0 + x, w - 1))];
                cells[id] = std::move(cell);
            }
            shelf->HiddenButtonClicked();
            game.world.Seconds(1.0f);
        }
        engine::DateTime::ClearOverride();
    }
    ASSERT_EQ(cells.size(), 36u) << "every preset was on the shelf";
    constexpr int kColumns = 9;
    // Rounds up, so a part-filled row gets its space: 36 cells make 44 / 9 = 4 rows, 37 would make
    // 5.
    const int rows = (static_cast<int>(cells.size()) + kColumns - 1) / kColumns;
    const int sheetW = kColumns * cellW, sheetH = rows * cellH;
    engine::Texture2D sheet(sheetW, sheetH, engine::TextureFormat::RGBA32, false);
    std::vector<Color32> pixels(static_cast<size_t>(sheetW * sheetH), Color32(255, 255, 255, 255));
    int index = 0;
    for (const auto& [id, cell] : cells) {
        // With 4 rows, index 0 goes to column 0 of row 3, the top, and index 10 to column 1 of row
        // 2. Lines within a cell are copied unflipped.
        const int col = index % kColumns,
                  row = rows - 1 - index / kColumns;  // rows count from the bottom
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x)
                pixels[static_cast<size_t>((row * cellH + y) * sheetW + col * cellW + x)] =
                    cell[static_cast<size_t>(y * cellW + x)];
        ++index;
    }
    sheet.SetPixels32(pixels);
    const std::vector<uint8_t> png = sheet.EncodeToPNG();
    const auto path = TestWorld::ScreenshotDir() / "startmenu" / "Presets_ContactSheet.png";
    // An ofstream does not create missing folders.
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the file is written out before the
    // check below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace scene_test
