/*
 * Tests the tool that turns character recipes written in JSON into painted textures. ParseRecipes
 * makes a RecipeBook from text, and the part recipes in it are handed to a PresetPainter, whose
 * textures are read back pixel by pixel. Parsing needs no graphics, so only the painting tests use
 * the fixture that brings up a headless device. Broken recipes must be refused with a message that
 * tells the place or the reason, and the last test holds the game's own recipe file to a fixed set
 * of ids.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Application.h"
#include "engine/core/Statics.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Texture2D.h"
#include "tools/presetbake/PresetPainter.h"

namespace {

using presetbake::BakeReport;
using presetbake::ParseRecipes;
using presetbake::PresetPainter;
using presetbake::RecipeBook;

// Wraps the parts of one character in a whole book. The id 7 is why the expected error messages
// further down begin with "preset 7".
std::string OnePreset(const std::string& parts) {
    return R"({"paintSize": [2, 10], "presets": [{"id": 7, "parts": )" + parts + "}]}";
}

// A painter on a headless graphics device, reading this build's baked resources.
class Painting : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetStatics();
        std::string error;
        // The device is made only when none is ready, so later tests can go on with an existing
        // one. A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs
        // without a painter.
        if (!engine::GraphicsDevice::IsReady()) {
            ASSERT_TRUE(engine::HeadlessGl::Init(64, 64, &error)) << error;
        }
        // Set before the painter is made, so that its resources come from the build's assets
        // whenever it loads them.
        engine::Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";
        painter = std::make_unique<PresetPainter>();
    }
    void TearDown() override {
        // The painter is destroyed while the engine's statics are still in place, and only then
        // are they reset.
        painter.reset();
        engine::ResetStatics();
    }
    // Pixels lie row by row, so (1, 55) in a texture 2 wide is index 55 * 2 + 1 = 111. Nothing
    // checks the range: x and y must lie inside the texture.
    static engine::Color32 At(const engine::Texture2D& t, int x, int y) {
        return t.GetPixels32()[static_cast<size_t>(y) * static_cast<size_t>(t.width()) +
                               static_cast<size_t>(x)];
    }
    // Reads column 1, so the texture must be at least 2 wide.
    static engine::Color32 Row(const engine::Texture2D& t, int rowFromBottom) {
        return At(t, 1, rowFromBottom);
    }
    std::unique_ptr<PresetPainter> painter;
};

TEST_F(Painting, BandsAreBrushStrokesOfWholeRowsOverTheBaseAndLaterStrokesPaintOver) {
    // On 100 rows the bands cover about rows 0-20, 40-60 and 50-70. Rows 15, 30, 45 and 55 are
    // each at least five rows from a band's edge, so they don't depend on how an edge is rounded.
    // Row 55 lies in both the green and the blue band, and blue is listed later.
    const RecipeBook book = ParseRecipes(OnePreset(
        R"({"Body": {"base": "#102030", "bands": [[0.0, 0.2, "#ff0000"], [0.4, 0.6, "#00ff00"], [0.5, 0.7, "#0000ff"]]}})"));
    // The size given here decides the texture, not the book's paintSize of 2 by 10.
    auto paint = painter->Paint("Body", book.presets[0].parts.at("Body"), 2, 100);
    ASSERT_EQ(paint->width(), 2);
    ASSERT_EQ(paint->height(), 100);
    EXPECT_EQ(Row(*paint, 0), engine::Color32(255, 0, 0, 255))
        << "a stroke near the bottom runs on to it";
    EXPECT_EQ(Row(*paint, 15), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(Row(*paint, 30), engine::Color32(0x10, 0x20, 0x30, 255))
        << "between the strokes the base shows";
    EXPECT_EQ(Row(*paint, 45), engine::Color32(0, 255, 0, 255));
    EXPECT_EQ(Row(*paint, 55), engine::Color32(0, 0, 255, 255))
        << "the later stroke wins where they overlap";
    EXPECT_EQ(Row(*paint, 99), engine::Color32(0x10, 0x20, 0x30, 255))
        << "the top row keeps the base";
    for (int row = 0; row < 100; ++row)
        EXPECT_EQ(At(*paint, 0, row), At(*paint, 1, row)) << "a band goes all the way round";
}

TEST_F(Painting, AStampIsPressedWhereTheRecipePutsItAndTheRestOfTheSurfaceStaysClear) {
    const RecipeBook book = ParseRecipes(OnePreset(
        R"({"Body": {"stamps": [{"stamp": 59, "at": [0.5, 0.5], "size": 0.05, "colour": "#ff0000"}]}})"));
    BakeReport report;
    auto stamps = painter->Stamps("Body", book.presets[0].parts.at("Body"), 128, report);
    EXPECT_EQ(report.stampsPressed, 1);
    EXPECT_EQ(report.stampsMissed, 0);
    ASSERT_EQ(stamps->width(), 128);
    // The recipe's 0.5 on a surface of 128 is pixel 64 on both axes. The colour checks are ranges,
    // so the pixel need not be pure red.
    const engine::Color32 middle = At(*stamps, 64, 64);
    EXPECT_GT(middle.a, 200) << "the disc covers the spot";
    EXPECT_GT(middle.r, 150);
    EXPECT_LT(middle.g, 80);
    for (const auto& [x, y] : {std::pair{2, 2}, {125, 2}, {2, 125}, {125, 125}, {64, 10}, {10, 64}})
        EXPECT_EQ(At(*stamps, x, y).a, 0) << x << "," << y;
}

// A default recipe still gives a texture of the size asked for and not null, so a caller can treat
// parts with and without stamps alike.
TEST_F(Painting, APartWithoutStampsGetsAClearSurfaceOfItsSize) {
    BakeReport report;
    auto stamps = painter->Stamps("LegL", presetbake::PartRecipe{}, 64, report);
    EXPECT_EQ(stamps->width(), 64);
    EXPECT_EQ(At(*stamps, 32, 32).a, 0);
    EXPECT_EQ(report.stampsPressed, 0);
}

TEST(PresetBake, ArmsAndLegsStandForBothSidesUnlessASideIsNamed) {
    const RecipeBook book = ParseRecipes(OnePreset(
        R"({"Arms": {"base": "#ff0000"}, "ArmR": {"base": "#00ff00"}, "Legs": {"base": "#0000ff"}})"));
    // The parser fills in parts the recipe doesn't name, or at("Head") would throw. "Arms" sets
    // both sides, yet ArmR keeps the green of its own entry.
    const auto& parts = book.presets[0].parts;
    EXPECT_EQ(parts.at("ArmL").base, (presetbake::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(parts.at("ArmR").base, (presetbake::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(parts.at("LegL").base, parts.at("LegR").base);
    EXPECT_EQ(parts.at("Head").base, (presetbake::Rgba{255, 255, 255, 255}))
        << "an unnamed part stays white";
}

// The text is a std::string because OnePreset builds it at run time; the reason may be any piece
// of the message, either the place or the cause.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* reason;  // a piece of the message
};

class BrokenRecipe : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecipe, IsRefusedWithWhereAndWhy) {
    const BrokenCase c = GetParam();
    try {
        ParseRecipes(c.text);
        // Reached only when the parser accepts the text. An exception that isn't a
        // std::runtime_error isn't caught below and fails the test as well.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

// The allowed stamp size depends on the part. 0.05 is fine on a Body, as the stamp test above
// shows, but is refused on Arms, where the range ends at 0.02; 0.025 falls just short of the
// Body's 0.027, and 0.08 is over the Head's 0.072. The place in the message uses the key as the
// recipe wrote it, so it says "Arms" and not ArmL or ArmR.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BrokenRecipe,
    ::testing::Values(
        BrokenCase{"NotJson", "{", "not JSON"},
        BrokenCase{"BadColour", OnePreset(R"({"Head": {"base": "#12345g"}})"),
                   "preset 7.Head.base"},
        BrokenCase{"ShortColour", OnePreset(R"({"Head": {"base": "#fff"}})"), "not #rrggbb"},
        BrokenCase{"UpsideDownBand", OnePreset(R"({"Body": {"bands": [[0.5, 0.4, "#ffffff"]]}})"),
                   "must end above"},
        BrokenCase{"BandPastTheTop", OnePreset(R"({"Body": {"bands": [[0.5, 1.5, "#ffffff"]]}})"),
                   "from 0 to 1"},
        BrokenCase{"NoSuchPart", OnePreset(R"({"Tail": {"base": "#ffffff"}})"),
                   "no body part \"Tail\""},
        BrokenCase{
            "NoSuchStamp",
            OnePreset(R"({"Body": {"stamps": [{"stamp": 81, "at": [0.5, 0.5], "size": 0.05}]}})"),
            "no stamp 81"},
        BrokenCase{"StampWithoutSize",
                   OnePreset(R"({"Body": {"stamps": [{"stamp": 3, "at": [0.5, 0.5]}]}})"),
                   "\"size\""},
        BrokenCase{
            "BodyStampBelowTheToolsSizes",
            OnePreset(R"({"Body": {"stamps": [{"stamp": 59, "at": [0.5, 0.5], "size": 0.025}]}})"),
            "preset 7.Body.stamps[0]: \"size\" 0.025 is outside 0.027-0.072"},
        BrokenCase{
            "HeadStampAboveTheToolsSizes",
            OnePreset(R"({"Head": {"stamps": [{"stamp": 59, "at": [0.5, 0.5], "size": 0.08}]}})"),
            "outside 0.027-0.072"},
        BrokenCase{
            "ArmStampOfABodysSize",
            OnePreset(R"({"Arms": {"stamps": [{"stamp": 59, "at": [0.5, 0.5], "size": 0.05}]}})"),
            "preset 7.Arms.stamps[0]: \"size\" 0.05 is outside 0.011-0.02"},
        BrokenCase{"TwiceTheSameId",
                   R"({"presets": [{"id": 2, "parts": {}}, {"id": 2, "parts": {}}]})",
                   "used twice"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(PresetBake, TheGamesRecipesCoverEveryPresetOfTheShelf) {
    // Read from the source tree, unlike the painting tests, which take their assets from the build
    // folder.
    std::ifstream in(std::string(TIKO_SOURCE_DIR) + "/assets/characters/presets.json");
    ASSERT_TRUE(in);
    const RecipeBook book = ParseRecipes(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    // Sets ignore the order in the file. Repeated ids can't hide in them, since the parser refuses
    // an id used twice.
    std::set<int> ids;
    for (const auto& p : book.presets) ids.insert(p.id);
    std::set<int> expected;
    for (int id = 1; id <= 30; ++id) expected.insert(id);
    for (int id = 101; id <= 106; ++id) expected.insert(id);
    // Equality fails on a missing id and on an extra one, so a new preset needs its id added to
    // the ranges above: 30 + 6 = 36 ids for now.
    EXPECT_EQ(ids, expected);
}

}  // namespace
