#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/colour/ColourScene.h"

namespace colour_test {
namespace {

using tiko::test::Device;
using tiko::test::GuiScreenPoint;
using tiko::test::TestWorld;

struct ShotScreen {
    const char* name;
    int width, height;
};

void PrintTo(const ShotScreen& c, std::ostream* os) {
    *os << c.name;
}

class ColourScreenshots : public ::testing::TestWithParam<ShotScreen> {};

// The picker with a choice at each end of its strip (black, with the white mark, and a light
// colour with the black one) and the open wheel, as the player sees them.
TEST_P(ColourScreenshots, PickerAtBothEndsAndTheOpenWheel) {
    const ShotScreen screen = GetParam();
    Device device;
    device.width = screen.width;
    device.height = screen.height;
    device.dpi = StandInDpi(device.width, device.height);
    HeadInPaintMenu editor(device, 3);
    ASSERT_TRUE(editor.ready);
    TestWorld& world = editor.world();
    const auto dir = TestWorld::ScreenshotDir() / "colour";
    const std::string stem = std::string(screen.name) + "_";

    const struct {
        int arm, button;
        const char* file;
    } picks[] = {{0, 3, "PickerStartBlack.png"}, {19, 1, "PickerEndLight.png"}};
    for (const auto& p : picks) {
        GameObject* button = PickerButton(p.arm, p.button);
        ASSERT_TRUE(ScrollUntilVisible(world, button));
        world.Tap(GuiScreenPoint(button));
        // The paint menu comes back up centred on the choice.
        editor.OpenMenu("Button_Stamps");
        editor.OpenMenu("Button_Paint");
        world.Seconds(0.6f);
        EXPECT_TRUE(world.Screenshot(dir / (stem + p.file)));
    }

    editor.OpenMenu("Button_Stamps");
    world.Tap("WheelPivotButton");
    world.Seconds(0.8f);
    EXPECT_TRUE(world.Screenshot(dir / (stem + "WheelOpen.png")));
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, ColourScreenshots,
                         ::testing::Values(ShotScreen{"Phone1080x1920", 1080, 1920},
                                           ShotScreen{"Tablet1280x800", 1280, 800}),
                         [](const ::testing::TestParamInfo<ShotScreen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace colour_test
