// The tree's include rules, read from the sources: the engine knows no game, the platform's
// headers stay in the backends and the graphics device, and the game's folders use only their
// own floor and those below it, as docs/ARCHITECTURE.md lists the floors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/floors/IncludeMap.h"

namespace floors_test {
namespace {

namespace fs = std::filesystem;

// TIKO_SOURCE_DIR must be defined by the build and name the folder that holds engine, src and
// docs.
const fs::path kRoot = TIKO_SOURCE_DIR;

// The headers of the window system and the GL drivers.
const std::vector<std::string> kPlatformHeaders = {"SDL.h", "SDL_", "SDL2/",  "EGL/", "GL/",
                                                   "GLES",  "KHR/", "epoxy/", "glad/"};

// Joins the includes of the four folders into one list. Tests and tools are not among them, so the
// platform header rules do not apply there.
std::vector<Include> ShippedIncludes() {
    std::vector<Include> all;
    for (const char* folder : {"engine", "src", "desktop", "app"}) {
        std::vector<Include> some = ReadIncludes(kRoot, folder);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

// Adds one non-fatal failure per breach, so a single run lists them all.
void ExpectNone(const Findings& f) {
    for (const std::string& b : f.breaches) ADD_FAILURE() << b;
}

TEST(Floors, TheEngineIncludesNothingOfTheGameOrTheDesktop) {
    const std::vector<Include> engine = ReadIncludes(kRoot, "engine");
    // An empty list has no breaches, so without this a wrong root would pass.
    ASSERT_FALSE(engine.empty());
    ExpectNone(CheckForbidden(engine, {"src/", "desktop/", "tools/", "app/"}, {}));
}

TEST(Floors, TheGameIncludesNeitherTheDesktopNorTheTools) {
    const std::vector<Include> game = ReadIncludes(kRoot, "src");
    ASSERT_FALSE(game.empty());
    ExpectNone(CheckForbidden(game, {"desktop/", "tools/", "app/", "tests/"}, {}));
}

TEST(Floors, WindowAndGlHeadersOnlyInTheBackendsAndTheGraphicsDevice) {
    // Prefixes are compared with the start of the path as written: "SDL_" catches SDL_opengl.h,
    // while "GL/" leaves "engine/graphics/GL.h" alone.
    ExpectNone(CheckForbidden(ShippedIncludes(), kPlatformHeaders,
                              {"engine/backends", "engine/graphics"}));
    // Narrower than the check above: the graphics folder is not exempt here.
    ExpectNone(CheckForbidden(ShippedIncludes(), {"emscripten"}, {"engine/backends"}));
}

TEST(Floors, EveryGameFolderUsesOnlyItsFloorAndThoseBelow) {
    const auto floors = ReadFloors(kRoot / "docs" / "ARCHITECTURE.md");
    // Must stop the test, since front() and back() below are undefined on an empty list.
    ASSERT_GE(floors.size(), 2u) << "docs/ARCHITECTURE.md lists no floors after <!-- floors -->";
    // Fixing both ends catches a map read from the wrong block or listed bottom first.
    EXPECT_EQ(floors.front(), std::vector<std::string>{"scenes"});
    EXPECT_EQ(floors.back(), std::vector<std::string>{"shared"});
    ExpectNone(CheckFloors(ReadIncludes(kRoot, "src"), floors));
}

// The checks themselves, on a small tree that breaks each rule once.
class FloorRules : public ::testing::Test {
  protected:
    // The test's name keeps the tests of this fixture in separate folders. The same name can come
    // up again in a later run, so leftovers of a run that never reached TearDown are removed
    // first.
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("tiko_floors_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a check reads the file.
        std::ofstream(root_ / file) << text;
    }

    fs::path root_;
};

// The tree has three floors: top, then mid and side together, then bottom. T.cpp only looks
// downwards and is the legal case; the other files under src break one rule or more. Headers such
// as src/top/T.h need not exist, because only the text of the include lines is read.
TEST_F(FloorRules, ReportEveryBreachWithItsFileAndLine) {
    Write("docs/MAP.md", "text\n<!-- floors -->\n```\ntop\nmid side\nbottom\n```\n");
    Write("src/top/T.cpp", "#include \"src/mid/M.h\"\n#include \"src/bottom/B.h\"\n");
    Write("src/mid/M.h", "#pragma once\n#include \"src/side/S.h\"\n");
    Write("src/side/S.h", "#pragma once\n#include \"src/mid/M.h\"\n");
    Write("src/bottom/B.h", "#pragma once\n\n#include \"src/top/T.h\"\n#include <GL/gl.h>\n");
    Write("src/stray/X.cpp", "#include \"src/bottom/B.h\"\n");
    Write("engine/core/E.cpp", "#include \"src/bottom/B.h\"\n#include <SDL.h>\n");
    Write("engine/backends/sdl/W.cpp", "#include <SDL.h>\n");

    const auto floors = ReadFloors(root_ / "docs" / "MAP.md");
    ASSERT_EQ(floors,
              (std::vector<std::vector<std::string>>{{"top"}, {"mid", "side"}, {"bottom"}}));

    const Findings game = CheckFloors(ReadIncludes(root_, "src"), floors);
    // The order is part of the expectation: upward includes in file order, then unplaced folders,
    // then cycles. The cycle starts at src/mid because the folders are visited in sorted order and
    // "mid" comes before "side".
    EXPECT_EQ(game.breaches,
              (std::vector<std::string>{
                  "src/bottom/B.h:3: src/bottom includes src/top/T.h, a floor above it",
                  "src/stray is on no floor of the map",
                  "include cycle: src/mid -> src/side -> src/mid",
              }));

    std::vector<Include> all = ReadIncludes(root_, "engine");
    const std::vector<Include> src = ReadIncludes(root_, "src");
    all.insert(all.end(), src.begin(), src.end());
    // W.cpp includes SDL.h as well, but lies under engine/backends and so is not reported.
    EXPECT_EQ(CheckForbidden(all, {"SDL.h", "GL/"}, {"engine/backends"}).breaches,
              (std::vector<std::string>{"engine/core/E.cpp:2: includes SDL.h",
                                        "src/bottom/B.h:4: includes GL/gl.h"}));
    EXPECT_EQ(CheckForbidden(ReadIncludes(root_, "engine"), {"src/"}, {}).breaches,
              std::vector<std::string>{"engine/core/E.cpp:1: includes src/bottom/B.h"});
}

TEST_F(FloorRules, AMapWithoutTheMarkerHasNoFloors) {
    Write("docs/MAP.md", "```\ntop\nbottom\n```\n");
    EXPECT_TRUE(ReadFloors(root_ / "docs" / "MAP.md").empty());
    // The floors are handed back only on reaching the closing fence, so the two read here are
    // dropped.
    Write("docs/OPEN.md", "<!-- floors -->\n```\ntop\nbottom\n");
    EXPECT_TRUE(ReadFloors(root_ / "docs" / "OPEN.md").empty()) << "an unclosed block is no list";
}

}  // namespace
}  // namespace floors_test
