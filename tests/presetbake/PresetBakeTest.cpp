#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "tools/presetbake/PresetBaker.h"

namespace {

using presetbake::ParseRecipes;
using presetbake::PresetBaker;
using presetbake::RecipeBook;

std::string OnePreset(const std::string& parts) {
    return R"({"paintSize": [2, 10], "presets": [{"id": 7, "parts": )" + parts + "}]}";
}

presetbake::Rgba PixelAt(const assetbake::Image& image, int fileRow) {
    const std::uint8_t* p = image.At(0, fileRow);
    return {p[0], p[1], p[2], p[3]};
}

TEST(PresetBake, BandsAreWholeRowsTheFilesFirstRowTheTopAndLaterBandsPaintOver) {
    const RecipeBook book = ParseRecipes(OnePreset(
        R"({"Body": {"base": "#102030", "bands": [[0.0, 0.2, "#ff0000"], [0.8, 1.0, "#00ff00"], [0.1, 0.35, "#0000ff80"]]}})"));
    const assetbake::Image paint = PresetBaker::PaintImage(book, book.presets[0].parts.at("Body"));
    ASSERT_EQ(paint.width, 2);
    ASSERT_EQ(paint.height, 10);
    using C = presetbake::Rgba;
    EXPECT_EQ(PixelAt(paint, 0), (C{0, 255, 0, 255})) << "the top row";
    EXPECT_EQ(PixelAt(paint, 1), (C{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(paint, 2), (C{0x10, 0x20, 0x30, 255})) << "between the bands the base shows";
    EXPECT_EQ(PixelAt(paint, 7), (C{0, 0, 255, 0x80})) << "the later band wins where they overlap";
    EXPECT_EQ(PixelAt(paint, 8), (C{0, 0, 255, 0x80}));
    EXPECT_EQ(PixelAt(paint, 9), (C{255, 0, 0, 255})) << "the bottom row";
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(std::memcmp(paint.At(0, row), paint.At(1, row), 4), 0)
            << "a band goes all the way round";
}

TEST(PresetBake, ArmsAndLegsStandForBothSidesUnlessASideIsNamed) {
    const RecipeBook book = ParseRecipes(OnePreset(
        R"({"Arms": {"base": "#ff0000"}, "ArmR": {"base": "#00ff00"}, "Legs": {"base": "#0000ff"}})"));
    const auto& parts = book.presets[0].parts;
    EXPECT_EQ(parts.at("ArmL").base, (presetbake::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(parts.at("ArmR").base, (presetbake::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(parts.at("LegL").base, parts.at("LegR").base);
    EXPECT_EQ(parts.at("Head").base, (presetbake::Rgba{255, 255, 255, 255}))
        << "an unnamed part stays white";
}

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
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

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
        BrokenCase{"TwiceTheSameId",
                   R"({"presets": [{"id": 2, "parts": {}}, {"id": 2, "parts": {}}]})",
                   "used twice"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(PresetBake, TheGamesRecipesCoverEveryPresetOfTheShelf) {
    std::ifstream in(std::string(TIKO_SOURCE_DIR) + "/assets/characters/presets.json");
    ASSERT_TRUE(in);
    const RecipeBook book = ParseRecipes(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    std::set<int> ids;
    for (const auto& p : book.presets) ids.insert(p.id);
    std::set<int> expected;
    for (int id = 1; id <= 30; ++id) expected.insert(id);
    for (int id = 101; id <= 106; ++id) expected.insert(id);
    EXPECT_EQ(ids, expected);
}

}  // namespace
