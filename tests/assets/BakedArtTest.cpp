// Checks the baked resources the game loads by name: every path resolves, and every atlas and
// sprite sheet describes rectangles that the engine can use as they are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tools/assetbake/Image.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The baked output in the build tree, not the drawings it is made from, so the bake has to run
// before these tests.
const fs::path kResources = fs::path(TIKO_BINARY_DIR) / "assets" / "Resources";

// Throws when the file cannot be opened or is not valid JSON. GoogleTest reports the exception as
// a failure of the running test, so callers need no check of their own.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing " + path.string());
    return json::parse(in);
}

// What a resource path must resolve to.
enum class Kind { Texture, Atlas, Material, Text };

// The path is relative to the Resources directory and has no extension; the kind decides which
// suffix the test adds.
struct Named {
    std::string path;
    Kind kind;
};

// Resources are listed by the path without suffix. A new one that should be checked for presence
// has to be added here, as nothing is gathered from the directory.
std::vector<Named> GameResources() {
    std::vector<Named> out = {
        {"Textures/Stamps/StampAtlas1", Kind::Atlas},
        {"Textures/Stamps/StampAtlas2", Kind::Atlas},
        {"Textures/Stamps_Small/StampAtlas1_Small", Kind::Atlas},
        {"Textures/Stamps_Small/StampAtlas2_Small", Kind::Atlas},
        {"Textures/GUI/GUI_Panel", Kind::Atlas},
        {"Textures/GUI/GUI_Panel_Small", Kind::Atlas},
        {"Textures/GUI/GUI_Panel_NoAlpha", Kind::Atlas},
        {"Textures/GUI/GUI_Panel_NoAlpha_Small", Kind::Atlas},
        {"Textures/GUI/GUI_StartMenu", Kind::Atlas},
        {"Textures/GUI/EmptyAtlas", Kind::Atlas},
        {"Textures/GUI/FacePartsAtlas", Kind::Atlas},
        {"Textures/GUI/FacePartsAtlas_Small", Kind::Atlas},
        {"Textures/FaceParts/FacePartSheet", Kind::Atlas},
        {"Textures/FaceParts/FacePartSheet_Small", Kind::Atlas},
        {"Textures/ToolTab_FaceParts", Kind::Texture},
        {"Textures/ToolTab_FaceParts_Small", Kind::Texture},
        {"Textures/ScreenshotLogotype", Kind::Texture},
        {"Materials/FacePartSheets", Kind::Material},
        {"Materials/FacePartSheet", Kind::Material},
        {"Materials/StampPaintMaterial", Kind::Material},
        {"parental_lock", Kind::Texture},
        {"parental_lock-hd", Kind::Texture},
        {"parental_lock-hd2", Kind::Texture},
        {"localization", Kind::Text},
    };
    // Stamps count from 1 to 80, the same range that the tray atlases split into 1 to 40 and 41 to
    // 80.
    for (int i = 1; i <= 80; ++i)
        out.push_back({"Textures/Stamps/Stamp" + std::to_string(i), Kind::Texture});
    // Patterns count from 0, so this range gives 21 of them.
    for (int i = 0; i <= 20; ++i) {
        out.push_back({"Textures/BoxPatterns/Pattern_" + std::to_string(i), Kind::Texture});
    }
    return out;
}

// Gives 3 x 12 + 11 = 47 names, such as "Eye_1" and "Nose_11". Noses stand outside the loop
// because there are only 11 of them.
std::vector<std::string> FacePartNames() {
    std::vector<std::string> names;
    for (const char* kind : {"Eye", "Eyebrow", "Mouth"}) {
        for (int i = 1; i <= 12; ++i) names.push_back(std::string(kind) + "_" + std::to_string(i));
    }
    for (int i = 1; i <= 11; ++i) names.push_back("Nose_" + std::to_string(i));
    return names;
}

// Collects names into a set, so that two atlases compare equal whatever the order of their
// sprites. Duplicates vanish here; the rectangle test looks for those separately.
std::set<std::string> SpriteNames(const json& atlas) {
    std::set<std::string> names;
    for (const auto& s : atlas["sprites"]) names.insert(s["name"].get<std::string>());
    return names;
}

// Walks the whole tree, so an atlas that no list in this test names is still measured.
std::vector<fs::path> AllAtlases() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kResources)) {
        std::string name = e.path().filename().string();
        // The suffix is 11 characters long, so the size check leaves out a file that is named only
        // ".atlas.json".
        if (name.size() > 11 && name.ends_with(".atlas.json")) out.push_back(e.path());
    }
    return out;
}

}  // namespace

TEST(BakedArt, EveryNamedResourceResolves) {
    for (const Named& r : GameResources()) {
        SCOPED_TRACE(r.path);
        switch (r.kind) {
            case Kind::Texture: {
                // Decoding the picture asks more than looking for the file: the contents have to
                // yield an image with some width.
                assetbake::Image image = assetbake::ReadPng(kResources / (r.path + ".png"));
                EXPECT_GT(image.width, 0);
                break;
            }
            case Kind::Atlas: {
                json atlas = ReadJson(kResources / (r.path + ".atlas.json"));
                // The atlas names its picture relative to its own directory. For
                // "Textures/GUI/GUI_Panel" the entry must be "GUI_Panel.png", so the two files
                // share one stem and sit side by side.
                fs::path png =
                    (kResources / r.path).parent_path() / atlas["texture"].get<std::string>();
                EXPECT_EQ(png, kResources / (r.path + ".png"));
                EXPECT_TRUE(fs::exists(png));
                break;
            }
            case Kind::Material: {
                json m = ReadJson(kResources / (r.path + ".material.json"));
                // Indexing a missing key of a mutable json object yields null, so a material
                // without a shader fails here instead of throwing.
                EXPECT_TRUE(m["shader"].is_string());
                // Textures are optional in a material. Where they are given, their paths start at
                // the Resources directory, not at the material's own.
                if (m.contains("textures")) {
                    for (const auto& [prop, tex] : m["textures"].items()) {
                        std::string t = tex.get<std::string>();
                        EXPECT_TRUE(fs::exists(kResources / (t + ".png"))) << prop << " -> " << t;
                    }
                }
                break;
            }
            case Kind::Text:
                EXPECT_TRUE(fs::exists(kResources / (r.path + ".json")));
                break;
        }
    }
}

TEST(BakedArt, TrayAtlasesHoldEveryIcon) {
    struct Case {
        const char* atlas;
        int first, last;
    };
    // Spelling out Case for the first entry lets the compiler deduce the list's type; the other
    // entries then need only braces.
    for (Case c : {Case{"Textures/Stamps/StampAtlas1", 1, 40},
                   {"Textures/Stamps/StampAtlas2", 41, 80},
                   {"Textures/Stamps_Small/StampAtlas1_Small", 1, 40},
                   {"Textures/Stamps_Small/StampAtlas2_Small", 41, 80}}) {
        auto names = SpriteNames(ReadJson(kResources / (std::string(c.atlas) + ".atlas.json")));
        // Both ends of the range are included. Further sprites in the atlas do not fail the test.
        for (int i = c.first; i <= c.last; ++i) {
            EXPECT_TRUE(names.count("Stamp" + std::to_string(i))) << c.atlas << " Stamp" << i;
        }
    }
    for (const char* atlas : {"Textures/GUI/FacePartsAtlas", "Textures/GUI/FacePartsAtlas_Small"}) {
        auto names = SpriteNames(ReadJson(kResources / (std::string(atlas) + ".atlas.json")));
        for (const auto& n : FacePartNames()) EXPECT_TRUE(names.count(n)) << atlas << " " << n;
    }
}

// Compares sizes before trimming, since a margin and its rectangle may round differently at the
// smaller scale while their sum keeps to the canvas.
TEST(BakedArt, SmallVariantsHaveTheSameSpritesAtAboutHalfTheSize) {
    struct Case {
        const char* full;
        const char* small;
        double ratio;
    };
    for (Case c :
         {Case{"Textures/GUI/GUI_Panel", "Textures/GUI/GUI_Panel_Small", 0.5},
          {"Textures/GUI/GUI_Panel_NoAlpha", "Textures/GUI/GUI_Panel_NoAlpha_Small", 0.5},
          {"Textures/GUI/FacePartsAtlas", "Textures/GUI/FacePartsAtlas_Small", 0.5},
          {"Textures/Stamps/StampAtlas1", "Textures/Stamps_Small/StampAtlas1_Small", 0.5},
          {"Textures/FaceParts/FacePartSheet", "Textures/FaceParts/FacePartSheet_Small", 0.5}}) {
        SCOPED_TRACE(c.small);
        json full = ReadJson(kResources / (std::string(c.full) + ".atlas.json"));
        json small = ReadJson(kResources / (std::string(c.small) + ".atlas.json"));
        // Fatal, because the width lookup below would quietly insert 0 for a name that the full
        // atlas lacks.
        ASSERT_EQ(SpriteNames(full), SpriteNames(small));
        std::map<std::string, int> fullWidth;
        for (const auto& s : full["sprites"]) {
            // A sprite 20 wide with margins of 10 and 70 counts as 100, the width of its canvas.
            fullWidth[s["name"]] =
                s["width"].get<int>() + s["trimLeft"].get<int>() + s["trimRight"].get<int>();
        }
        for (const auto& s : small["sprites"]) {
            int w = s["width"].get<int>() + s["trimLeft"].get<int>() + s["trimRight"].get<int>();
            // One texel of slack covers rounding: a canvas 101 wide halves to 50.5, so both 50 and
            // 51 pass.
            EXPECT_NEAR(w, fullWidth[s["name"]] * c.ratio, 1.0) << s["name"];
        }
        // Only the face-part sheet's variant measures its sprites as the full sheet's.
        if (std::string(c.full).find("FacePartSheet") != std::string::npos)
            EXPECT_EQ(small.value("texelScale", 1.0), c.ratio);
        else
            EXPECT_FALSE(small.contains("texelScale"));
    }
}

// A scene finds a sprite by its name, so renaming one in the art without changing this list and
// the scenes has to fail here.
TEST(BakedArt, GuiAtlasesNameTheSpritesTheScenesUse) {
    const std::vector<std::string> panel = {
        "Paper_Paint", "Paper_Stamps",  "Paper_FaceParts", "Tab_Paint",        "Tab_Paint_On",
        "Tab_Stamps",  "Tab_Stamps_On", "Tab_FaceParts",   "Tab_FaceParts_On", "Button_Back",
        "Button_Home", "Button_Clear",  "Button_Photo",    "Button_Pattern",   "Button_Done",
        "Check_Black", "Check_White",   "ColorButton",     "ColorShadow",      "ColorPickerArm",
        "WheelArm",    "WheelButton",   "WheelPivot",      "StampButton",      "PhotoFrame"};
    // The full and the small panel are held to one list, because either may stand in for the
    // other.
    for (const char* atlas : {"Textures/GUI/GUI_Panel", "Textures/GUI/GUI_Panel_Small"}) {
        auto names = SpriteNames(ReadJson(kResources / (std::string(atlas) + ".atlas.json")));
        for (const auto& n : panel) EXPECT_TRUE(names.count(n)) << atlas << " " << n;
    }
    auto start = SpriteNames(ReadJson(kResources / "Textures/GUI/GUI_StartMenu.atlas.json"));
    for (const char* n : {"PlayButton", "PlayButtonBackground", "Title"})
        EXPECT_TRUE(start.count(n)) << n;
    // This atlas has to exist and parse, yet hold no sprite.
    EXPECT_TRUE(SpriteNames(ReadJson(kResources / "Textures/GUI/EmptyAtlas.atlas.json")).empty());
}

TEST(BakedArt, AtlasRectanglesLieInsideTheirTexturesAndInsideTheUntrimmedBounds) {
    auto atlases = AllAtlases();
    // Without a lower bound, a directory with no atlases would let the loop below pass without
    // checking anything.
    ASSERT_GE(atlases.size(), 13u);
    for (const fs::path& path : atlases) {
        SCOPED_TRACE(path.string());
        json atlas = ReadJson(path);
        assetbake::Image image =
            assetbake::ReadPng(path.parent_path() / atlas["texture"].get<std::string>());
        // The size written in the atlas must be that of the picture, as the rectangles are given
        // in its texels. Fatal, since a mismatch would make the bounds checks below meaningless.
        ASSERT_EQ(atlas["width"].get<int>(), image.width);
        ASSERT_EQ(atlas["height"].get<int>(), image.height);
        std::set<std::string> names;
        struct Box {
            int x, y, w, h;
        };
        // Filled once per sprite in file order, so an index into it also finds the sprite's name
        // in the atlas for the failure message.
        std::vector<Box> boxes;
        for (const auto& s : atlas["sprites"]) {
            std::string name = s["name"];
            SCOPED_TRACE(name);
            // The second member of the insert result is false when the name was already there. A
            // lookup by name could not tell two such sprites apart.
            EXPECT_TRUE(names.insert(name).second) << "duplicate sprite name";
            int x = s["x"], y = s["y"], w = s["width"], h = s["height"];
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            // The right and top edges are exclusive: in a picture 256 wide, x = 236 with w = 20
            // ends at 256 and still fits.
            EXPECT_LE(x + w, image.width);
            EXPECT_LE(y + h, image.height);
            // Trimmed bounds inside the untrimmed ones: every cut is a real, non-negative margin.
            for (const char* t : {"trimLeft", "trimRight", "trimTop", "trimBottom"})
                EXPECT_GE(s[t].get<int>(), 0) << t;
            boxes.push_back({x, y, w, h});
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Starting at i + 1 compares each pair once and no rectangle with itself.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                // Strict comparisons let neighbours touch: a box at x = 0 that is 10 wide and one
                // at x = 10 share an edge but no texel, as 10 < 10 is false.
                bool overlap =
                    a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                EXPECT_FALSE(overlap)
                    << atlas["sprites"][i]["name"] << " / " << atlas["sprites"][j]["name"];
            }
        }
    }
}

// The y of a rectangle counts from the bottom; a trimmed rectangle is tight, so each of its four
// edges holds a visible texel. Reading the wrong rows finds empty edges.
TEST(BakedArt, TrimmedRectanglesAreTightAndCountedFromTheBottom) {
    for (const char* name : {"Textures/FaceParts/FacePartSheet", "Textures/Stamps/StampAtlas1",
                             "Textures/GUI/GUI_Panel"}) {
        SCOPED_TRACE(name);
        json atlas = ReadJson(kResources / (std::string(name) + ".atlas.json"));
        assetbake::Image image = assetbake::ReadPng(kResources / (std::string(name) + ".png"));
        for (const auto& s : atlas["sprites"]) {
            int x = s["x"], y = s["y"], w = s["width"], h = s["height"];
            // With a picture 100 high, y = 5 and h = 20, the rectangle starts at row 100 - 5 - 20
            // = 75 and ends at row 94, which leaves the 5 lowest rows below it.
            int top = image.height - y - h;  // PNG rows from the top
            // Channel 3 is alpha. The faintest value above 0 counts as visible, so soft edges
            // belong to the sprite.
            auto alpha = [&](int px, int py) { return image.At(px, py)[3]; };
            bool left = false, right = false, upper = false, lower = false;
            // Walks the first and last columns of the rectangle. One visible texel in a column is
            // enough, since a round shape may touch its edge at a single point.
            for (int r = 0; r < h; ++r) {
                left |= alpha(x, top + r) > 0;
                right |= alpha(x + w - 1, top + r) > 0;
            }
            // The same for the first and last rows. A corner texel counts for its row as well as
            // its column.
            for (int c = 0; c < w; ++c) {
                upper |= alpha(x + c, top) > 0;
                lower |= alpha(x + c, top + h - 1) > 0;
            }
            EXPECT_TRUE(left && right && upper && lower) << s["name"];
        }
    }
}

TEST(BakedArt, FacePartSheetHasEveryCellAndExpressionClip) {
    json sheet = ReadJson(kResources / "Textures/FaceParts/FacePartSheet.atlas.json");
    auto sprites = SpriteNames(sheet);
    // Clips by name, with their frames in playing order. The order matters below, where the last
    // frame of a reverse clip is checked.
    std::map<std::string, std::vector<std::string>> clips;
    for (const auto& c : sheet["clips"]) {
        EXPECT_GT(c["fps"].get<double>(), 0);
        clips[c["name"]] = c["frames"].get<std::vector<std::string>>();
    }
    // Width and height of each sprite's canvas with the trimmed margins added back.
    std::map<std::string, std::array<int, 2>> untrimmed;
    for (const auto& s : sheet["sprites"]) {
        untrimmed[s["name"]] = {
            s["width"].get<int>() + s["trimLeft"].get<int>() + s["trimRight"].get<int>(),
            s["height"].get<int>() + s["trimTop"].get<int>() + s["trimBottom"].get<int>()};
    }
    // Word and number are kept apart because "Reverse" goes between them: "Eye_1" with "Happy" and
    // "1" gives "Eye_1_Happy_1" and "Eye_1_HappyReverse_1".
    const char* expressions[][2] = {{"Happy", "1"},     {"Disappointed", "1"}, {"Blink", "1"},
                                    {"Surprised", "1"}, {"Proud", "1"},        {"Pleased", "1"}};
    for (const std::string& part : FacePartNames()) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(sprites.count(part)) << "no neutral cell";
        // True when the name starts with "Nose_": rfind from position 0 can match only there.
        // Noses have a neutral cell but no expressions.
        bool nose = part.rfind("Nose_", 0) == 0;
        for (auto& [word, num] : expressions) {
            std::string clip = part + "_" + word + "_" + num;
            std::string reverse = part + "_" + word + "Reverse_" + num;
            // The check runs both ways: other parts need the clip, and a nose must not have it.
            EXPECT_EQ(clips.count(clip), nose ? 0u : 1u) << clip;
            EXPECT_EQ(clips.count(reverse), nose ? 0u : 1u) << reverse;
            if (nose) continue;
            // Undoing an expression ends on the neutral face.
            ASSERT_FALSE(clips[reverse].empty());
            // Reading the last frame needs a clip with frames, which the fatal check above makes
            // sure of. It also catches a missing clip, since the map lookup would create an empty
            // one.
            EXPECT_EQ(clips[reverse].back(), part);
            // A clip refers to its frames by sprite name, so a frame without a cell would leave a
            // gap in the animation.
            for (const auto& f : clips[clip]) {
                ASSERT_TRUE(sprites.count(f)) << f;
                // All frames of a part share one canvas, so the trims carry the motion.
                EXPECT_EQ(untrimmed[f], untrimmed[part]) << f;
            }
        }
    }
}

TEST(BakedArt, TexturesAreRgbaOfTheirResolution) {
    struct Case {
        const char* path;
        int width, height;
    };
    // The lock picture comes in three steps, each double the one before: 256 x 176, 512 x 352 and
    // 1024 x 704. The small tool tab is half the full one on both sides.
    for (Case c : {Case{"parental_lock", 256, 176},
                   {"parental_lock-hd", 512, 352},
                   {"parental_lock-hd2", 1024, 704},
                   {"Textures/Stamps/Stamp12", 256, 256},
                   {"Textures/BoxPatterns/Pattern_0", 512, 512},
                   {"Textures/ToolTab_FaceParts", 512, 512},
                   {"Textures/ToolTab_FaceParts_Small", 256, 256}}) {
        assetbake::Image image = assetbake::ReadPng(kResources / (std::string(c.path) + ".png"));
        EXPECT_EQ(image.width, c.width) << c.path;
        EXPECT_EQ(image.height, c.height) << c.path;
    }
    // The logotype fits the photo's corner with its margins.
    assetbake::Image logo = assetbake::ReadPng(kResources / "Textures/ScreenshotLogotype.png");
    // With these margins the logotype may be at most 996 wide and 1004 high.
    EXPECT_LE(logo.width + 28, 1024);
    EXPECT_LE(logo.height + 20, 1024);
}

// A box pattern repeats across the box: the step from the last column to the first (and the
// last row to the first) must be no harsher than the steps inside the picture.
TEST(BakedArt, PatternsTileWithoutSeams) {
    for (int i = 0; i <= 20; ++i) {
        SCOPED_TRACE("Pattern_" + std::to_string(i));
        assetbake::Image p = assetbake::ReadPng(
            kResources / ("Textures/BoxPatterns/Pattern_" + std::to_string(i) + ".png"));
        // The lambda below uses one length for rows and columns alike, so a picture that is not
        // square would be read wrongly.
        ASSERT_EQ(p.width, p.height);
        const int n = p.width;
        // Measures how much two lines of the picture differ: the absolute differences of the four
        // channels, summed along the line. The flag chooses between columns a and b and rows a and
        // b.
        auto step = [&](bool columns, int a, int b) {
            long sum = 0;
            for (int k = 0; k < n; ++k) {
                const auto* pa = columns ? p.At(a, k) : p.At(k, a);
                const auto* pb = columns ? p.At(b, k) : p.At(k, b);
                for (int ch = 0; ch < 4; ++ch) sum += std::abs(pa[ch] - pb[ch]);
            }
            return sum;
        };
        for (bool columns : {true, false}) {
            long inside = 0;
            // Keeps the harshest step between neighbours, so a pattern with hard edges inside may
            // have an equally hard one at the seam. The loop stops before the last line, whose
            // next neighbour is the seam itself.
            for (int a = 0; a + 1 < n; ++a) inside = std::max(inside, step(columns, a, a + 1));
            // The slack is 5 percent plus one level per channel and texel. With n = 512 and a
            // harshest step of 20000, the seam may reach 20000 + 1000 + 2048 = 23048. The fixed
            // part keeps a nearly flat pattern from failing over rounding.
            EXPECT_LE(step(columns, n - 1, 0), inside + inside / 20 + 4 * n)
                << (columns ? "columns" : "rows");
        }
        // Opaque everywhere: the box shows no holes.
        for (size_t k = 3; k < p.pixels.size(); k += 4) ASSERT_EQ(p.pixels[k], 255);
    }
}

// The winter pattern (the wall behind the shelf at Christmas) is a starry night: a dark blue
// sky with pale moons and stars, not warm crescents on a light ground.
TEST(BakedArt, TheWinterPatternIsAStarryNight) {
    assetbake::Image p = assetbake::ReadPng(kResources / "Textures/BoxPatterns/Pattern_16.png");
    ASSERT_GT(p.width, 0);
    // The counts may overlap: a texel of (255, 200, 100) has a luma of 205, so it adds to both
    // light and warm.
    int sky = 0, light = 0, warm = 0;
    const int n = p.width * p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const auto* c = p.At(x, y);
            // The weights add up to 1000, so luma stays within 0 to 255. A night blue of (20, 30,
            // 80) gives 32.
            const int luma = (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
            // Dark alone is not enough: blue must lead red by more than 30, or a black or brown
            // ground would pass as sky.
            if (luma < 80 && c[2] > c[0] + 30) ++sky;
            if (luma > 200) ++light;
            // An orange or red motif reads as autumn, whatever the ground.
            if (c[0] > 180 && c[0] > c[2] + 100 && c[1] < c[0] - 40) ++warm;
        }
    // The shares are over 70 percent sky, between 2 and 25 percent light and under half a percent
    // warm. In a 512 x 512 picture that means more than 183500 sky texels and fewer than 1310 warm
    // ones.
    EXPECT_GT(sky, n * 7 / 10) << "most of it is night sky";
    EXPECT_GT(light, n / 50) << "moons and stars light it";
    EXPECT_LT(light, n / 4);
    EXPECT_LT(warm, n / 200) << "nothing orange";
}

TEST(BakedArt, LocalisationHasDefaultAndTwoLanguagesWithEveryKeyAndAFont) {
    json loc = ReadJson(kResources / "localization.json");
    const char* keys[] = {"parental-lock-font",           "parental-lock-font-padding",
                          "parental-lock-title",          "parental-lock-direction-right",
                          "parental-lock-direction-left", "parental-lock-direction-up",
                          "parental-lock-direction-down"};
    // The default entry is held to the same full set of keys as the languages.
    for (const char* lang : {"default", "en", "de"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(loc.contains(lang));
        // A missing key reads as null and stops the test here, before the conversions to string
        // below could throw.
        for (const char* k : keys) ASSERT_TRUE(loc[lang][k].is_string()) << k;
        std::string padding = loc[lang]["parental-lock-font-padding"];
        // The padding is stored as text, and stoi throws unless the text starts with a number.
        EXPECT_NO_THROW((void)std::stoi(padding));
        // The entry gives the font's path below Resources without its extension.
        EXPECT_TRUE(
            fs::exists(kResources / (loc[lang]["parental-lock-font"].get<std::string>() + ".ttf")));
        // The colour markers are asked of the four direction prompts only; the title may go
        // without them.
        for (const char* k : {"parental-lock-direction-right", "parental-lock-direction-left",
                              "parental-lock-direction-up", "parental-lock-direction-down"}) {
            std::string text = loc[lang][k];
            // The prompt switches to green for the direction and back to black.
            EXPECT_NE(text.find("{1}"), std::string::npos) << k;
            EXPECT_NE(text.find("{0}"), std::string::npos) << k;
            EXPECT_EQ(text.find('#'), std::string::npos) << k;
        }
    }
}
