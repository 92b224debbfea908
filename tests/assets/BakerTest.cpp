// The baker on small asset trees of its own: what it rebuilds, how it reports a broken source,
// and how it writes rectangles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tools/assetbake/Baker.h"
#include "tools/assetbake/Image.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gives each test an asset tree and an output tree of its own. Tests write sources, bake and then
// look at the files and the log. Bake makes a new Baker for each run, so whatever one bake knows
// of the last has to come from disk.
class BakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's directories.
        root_ = fs::temp_directory_path() /
                ("assetbake-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, as old outputs would
        // change what gets baked.
        fs::remove_all(root_);
        fs::create_directories(assets());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path assets() const { return root_ / "assets"; }
    fs::path out() const { return root_ / "out"; }
    fs::path res(const std::string& rel) const { return out() / "Resources" / rel; }

    // Makes the parent directories and replaces an existing file. The stream is a temporary, so it
    // is closed, and the text written out, before a following bake reads it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((assets() / rel).parent_path());
        std::ofstream(assets() / rel) << text;
    }

    // Returns whether the bake succeeded; the log and the count of baked outputs are kept.
    bool Bake() {
        assetbake::Baker baker(assets(), out(), {false, 2});
        // Emptied before each run, so a search in the log cannot match a message from the bake
        // before.
        log_.str("");
        bool ok = baker.Run(log_);
        baked_ = baker.bakedCount();
        return ok;
    }

    static std::string Box(int w, int h, const std::string& inner) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\">" + inner + "</svg>";
    }

    fs::path root_;
    std::ostringstream log_;
    int baked_ = 0;
};

// The stem of the source names the output: "pics/A.svg" becomes "Textures/A.png" under Resources.
constexpr const char* kTwoTextures = R"({
  "textures": [{"source": "pics/*.svg", "output": "Textures/{stem}"}],
  "copies": [{"source": "text/*.json", "output": "{name}"}]
})";

}  // namespace

TEST_F(BakerTest, BakesOnlyWhatChangedAndRemovesWhatWasDeleted) {
    Write("bake.json", kTwoTextures);
    Write("pics/A.svg", Box(8, 8, "<rect width=\"8\" height=\"8\" fill=\"red\"/>"));
    Write("pics/B.svg", Box(8, 8, "<rect width=\"8\" height=\"8\" fill=\"blue\"/>"));
    Write("text/t.json", "{\"a\": 1}");
    ASSERT_TRUE(Bake()) << log_.str();
    // Two textures and one copied file: copies count as baked outputs too.
    EXPECT_EQ(baked_, 3);
    EXPECT_TRUE(fs::exists(res("Textures/A.png")));

    ASSERT_TRUE(Bake()) << log_.str();
    EXPECT_EQ(baked_, 0) << "an unchanged tree bakes nothing";
    EXPECT_NE(log_.str().find("nothing to do"), std::string::npos);

    Write("pics/B.svg", Box(8, 8, "<rect width=\"8\" height=\"8\" fill=\"green\"/>"));
    ASSERT_TRUE(Bake());
    // Only B is made again; A and the copied text are left as they were.
    EXPECT_EQ(baked_, 1);
    // Samples the middle of the picture. SVG's green is (0, 128, 0) and the earlier blue has 0 in
    // this channel, so 128 shows that the new drawing was baked.
    EXPECT_EQ(assetbake::ReadPng(res("Textures/B.png")).At(4, 4)[1], 128);  // SVG "green"

    // A lost output is made again even though its source did not change.
    fs::remove(res("Textures/A.png"));
    ASSERT_TRUE(Bake());
    EXPECT_EQ(baked_, 1);
    EXPECT_TRUE(fs::exists(res("Textures/A.png")));

    fs::remove(assets() / "pics/B.svg");
    // B's output has to go with its source, or the game could still load a picture that nobody
    // draws any more. A must survive the clean-up.
    ASSERT_TRUE(Bake());
    EXPECT_FALSE(fs::exists(res("Textures/B.png")));
    EXPECT_TRUE(fs::exists(res("Textures/A.png")));
}

TEST_F(BakerTest, BrokenSourcesFailWithTheirNameAndTheRestIsBaked) {
    struct Case {
        const char* file;
        const char* text;
    };
    // Three kinds of fault: a tag that is cut off, a drawing without a size, and invalid JSON
    // among the copies. The last shows that a JSON file is checked as well as copied.
    for (Case c : {Case{"pics/Broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\""},
                   Case{"pics/NoSize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"},
                   Case{"text/bad.json", "{\"a\": }"}}) {
        SCOPED_TRACE(c.file);
        fs::remove_all(assets());
        // The output tree goes too, so that Good.png has to come from this case's bake and not
        // from the one before.
        fs::remove_all(out());
        Write("bake.json", kTwoTextures);
        Write("pics/Good.svg", Box(8, 8, "<circle cx=\"4\" cy=\"4\" r=\"3\"/>"));
        Write("text/ok.json", "{}");
        Write(c.file, c.text);
        EXPECT_FALSE(Bake());
        EXPECT_NE(log_.str().find(c.file), std::string::npos) << log_.str();
        EXPECT_NE(log_.str().find("error"), std::string::npos) << log_.str();
        EXPECT_TRUE(fs::exists(res("Textures/Good.png")));
        // The failure is not remembered as done: the next bake tries again.
        EXPECT_FALSE(Bake());
    }
}

TEST_F(BakerTest, BrokenConfigurationFails) {
    Write("bake.json", "{\"textures\": [");
    EXPECT_FALSE(Bake());
    EXPECT_NE(log_.str().find("bake.json"), std::string::npos);
    // Now the configuration parses, but it names a source that does not exist. The log must name
    // that source.
    Write("bake.json", R"({"textures": [{"source": "pics/Missing.svg", "output": "X"}]})");
    EXPECT_FALSE(Bake());
    EXPECT_NE(log_.str().find("Missing.svg"), std::string::npos);
}

// A 20 x 20 square at (10, 5) on a 100 x 50 canvas: its trims are the margins, and its y counts
// from the bottom of the atlas.
TEST_F(BakerTest, AtlasWritesTrimmedRectanglesFromTheBottomLeft) {
    Write("bake.json", R"({"atlases": [{"outputs": {"Textures/A": 1, "Textures/A_Small": 0.5},
        "sprites": [{"source": "s/*.svg"}]}]})");
    Write("s/Square.svg",
          Box(100, 50, "<rect x=\"10\" y=\"5\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"));
    // Fills its whole canvas, which puts a second, untrimmed sprite into the atlas beside the
    // square.
    Write("s/Full.svg", Box(40, 30, "<rect width=\"40\" height=\"30\" fill=\"#0000ff\"/>"));
    ASSERT_TRUE(Bake()) << log_.str();

    std::ifstream in(res("Textures/A.atlas.json"));
    json atlas = json::parse(in);
    EXPECT_EQ(atlas["texture"], "A.png");
    assetbake::Image image = assetbake::ReadPng(res("Textures/A.png"));
    ASSERT_EQ(atlas["width"], image.width);
    ASSERT_EQ(atlas["height"], image.height);
    // Stays null until the sprite is found, so the check after the loop catches an atlas without
    // it.
    json square;
    for (const auto& s : atlas["sprites"]) {
        if (s["name"] == "Square") square = s;
    }
    ASSERT_FALSE(square.is_null());
    EXPECT_EQ(square["width"], 20);
    EXPECT_EQ(square["height"], 20);
    // Margins and rectangle add up to the canvas: 10 + 20 + 70 = 100 across and 5 + 20 + 25 = 50
    // down.
    EXPECT_EQ(square["trimLeft"], 10);
    EXPECT_EQ(square["trimRight"], 70);
    EXPECT_EQ(square["trimTop"], 5);
    EXPECT_EQ(square["trimBottom"], 25);
    int x = square["x"], y = square["y"];
    // Lower-left and upper-right texels of the rectangle are the square's red.
    const auto* lowerLeft = image.At(x, image.height - 1 - y);
    // The square's top row is y + 19 from the bottom, which is PNG row height - 1 - (y + 19) =
    // height - y - 20. With a height of 64 and y = 4, the two samples lie in rows 59 and 40.
    const auto* upperRight = image.At(x + 19, image.height - y - 20);
    EXPECT_EQ(lowerLeft[0], 255);
    EXPECT_EQ(lowerLeft[3], 255);
    EXPECT_EQ(upperRight[0], 255);
    EXPECT_EQ(upperRight[3], 255);

    std::ifstream inSmall(res("Textures/A_Small.atlas.json"));
    json small = json::parse(inSmall);
    for (const auto& s : small["sprites"]) {
        if (s["name"] != "Square") continue;
        EXPECT_EQ(s["width"], 10);
        // The half-size canvas is 50 wide. Only the sum is checked, so the margins may round
        // either way.
        EXPECT_EQ(s["trimLeft"].get<int>() + s["width"].get<int>() + s["trimRight"].get<int>(), 50);
    }
}

TEST_F(BakerTest, FramesBecomeSpritesOfOneCanvasAndClipsMustNameThem) {
    // With frames on, one drawing yields several sprites, each named by the id of its group.
    Write("bake.json", R"({"atlases": [{"outputs": {"Sheet": 1},
        "sprites": [{"source": "f/*.svg", "frames": true}], "clipsFile": "f/clips.json"}]})");
    Write("f/Eye_1.svg",
          Box(60, 40,
              "<g id=\"Eye_1\" class=\"frame\"><circle cx=\"30\" cy=\"20\" r=\"15\"/></g>"
              "<g id=\"Eye_1_Blink_1_0\" class=\"frame\"><rect x=\"15\" y=\"18\" width=\"30\" "
              "height=\"4\"/></g>"));
    Write("f/clips.json",
          R"([{"name": "Eye_1_Blink_1", "fps": 20, "frames": ["Eye_1_Blink_1_0", "Eye_1"]}])");
    ASSERT_TRUE(Bake()) << log_.str();
    std::ifstream in(res("Sheet.atlas.json"));
    json sheet = json::parse(in);
    // Two groups in one file give two sprites, and none is added for the file itself.
    ASSERT_EQ(sheet["sprites"].size(), 2u);
    for (const auto& s : sheet["sprites"]) {
        // The bar is 30 x 4 at (15, 18), so its margins restore the canvas as 15 + 30 + 15 = 60
        // and 18 + 4 + 18 = 40.
        EXPECT_EQ(s["width"].get<int>() + s["trimLeft"].get<int>() + s["trimRight"].get<int>(), 60);
        EXPECT_EQ(s["height"].get<int>() + s["trimTop"].get<int>() + s["trimBottom"].get<int>(),
                  40);
    }
    EXPECT_EQ(sheet["clips"][0]["name"], "Eye_1_Blink_1");

    // Only the clips file changes here, so the bake must notice that file as well as the drawings.
    // The clip names a frame that no group provides, and the log has to name it.
    Write("f/clips.json",
          R"([{"name": "Eye_1_Happy_1", "fps": 20, "frames": ["Eye_1_Happy_1_0"]}])");
    EXPECT_FALSE(Bake());
    EXPECT_NE(log_.str().find("Eye_1_Happy_1_0"), std::string::npos) << log_.str();
}
