/*
 * Drives the whole editor scene with taps, drags and the Back key, then looks at the files in the
 * friend's folder and opens the scene again to see what came back. Leaving a zoomed part starts a
 * save, and the background writer must be idle before the disk is checked. Pixels and face parts
 * are copied out as plain values before a reopening, so they can be compared with the new scene's
 * objects. Other tests plant damaged files before opening, or press the clear button. Preferences
 * outlive a single scene, so they are emptied before each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/KeyCode.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/content/Content.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/persistence/FriendFaceParts.h"
#include "src/persistence/FriendGallery.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using EditorSceneWorld = tiko::test::EditorScene;
using tiko::Game;
using tiko::GameState;

tiko::test::Device Phone() {
    return {};
}

// A picture on a stamp surface that no save can fake: a transparent surface with a block of
// colours and alphas that differ from texel to texel.
void PutPattern(engine::RenderTexture* surface, int seed) {
    const int w = surface->width(), h = surface->height();
    auto picture = engine::Texture2D::Create(w, h, engine::TextureFormat::ARGB32, false);
    std::vector<Color32> pixels(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0));
    // The block is 90 columns wide, so red, which follows x, stays distinct along a row even where
    // the byte wraps. Blue tells the surfaces apart: seed 1 gives 40, seed 2 gives 80, seed 3
    // gives 120.
    for (int y = h / 4; y < h / 2; ++y)
        for (int x = w / 3; x < w / 3 + 90; ++x)
            pixels[static_cast<size_t>(y) * w + x] =
                Color32(static_cast<uint8_t>(x + seed), static_cast<uint8_t>(y * 3),
                        static_cast<uint8_t>(seed * 40), 255);
    picture->SetPixels32(pixels);
    picture->Apply(false);
    engine::Graphics::Blit(picture.get(), surface);
}

// Copies a part's stamp surface into memory. A part without a surface gives an empty list, so a
// comparison with a saved picture simply fails and can be polled while the scene is still loading.
std::vector<Color32> Surface(const std::string& part) {
    auto s = tiko::SetupCharacterTextures::StampSurfaceOf(part);
    return s ? tiko::test::TestWorld::ReadBack(s.get()) : std::vector<Color32>{};
}
std::vector<Color32> Paint(const std::string& part) {
    auto p = tiko::SetupCharacterTextures::PaintTextureOf(part);
    return p ? p->GetPixels32() : std::vector<Color32>{};
}

// An empty list counts as a failure: a part whose surface or paint texture isn't there must not
// pass for a blank one.
bool AllAre(const std::vector<Color32>& pixels, Color32 c) {
    for (const Color32& p : pixels)
        if (p.r != c.r || p.g != c.g || p.b != c.b || p.a != c.a) return false;
    return !pixels.empty();
}

// Plays frames until `done` (or ten seconds passed): the saved pictures are read on worker
// threads, slower than frames that draw nothing.
void PlayUntil(EditorSceneWorld& scene, const std::function<bool()>& done) {
    // The limit is real time, not game time, because the workers don't follow the simulated
    // frames. Running out of time reports nothing here; the caller's own checks after the wait
    // have to show it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        scene.world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class SavedCharacter : public ::testing::Test {
  protected:
    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }

    // Makes one complete save: taps the part, lets the zoom finish, goes back and waits until the
    // files are written, so callers can check the disk straight away. A failed ASSERT leaves only
    // this helper, and the calling test carries on.
    void ZoomAndBack(EditorSceneWorld& scene, const std::string& collider,
                     engine::Vector2 at = {0, 0}) {
        scene.world.Tap(EditorSceneWorld::PointOnCollider(collider, at));
        // The state is checked right after the tap, before any zoom time is played: a tap that
        // missed the collider shows up here and not later as a file that never appeared.
        ASSERT_NE(Game::gameState, GameState::EditCharacter) << collider;
        scene.world.Seconds(1.5f);
        scene.world.Key(engine::KeyCode::Back);
        ASSERT_EQ(Game::gameState, GameState::EditCharacter);
        scene.world.Seconds(1.2f);
        engine::BackgroundFileWriter::WaitIdle();
    }
};

TEST_F(SavedCharacter, PaintAndStampsComeBackExactlyWhenTheEditorOpensAgain) {
    EditorSceneWorld scene(Phone());
    ASSERT_TRUE(scene.SkipArrival());
    // The first friend, saved from its first zoom-out.
    const fs::path documents = scene.world.documents() / "Friends" / "Friend_0001";
    // The child paints the head with the brush and has pressed stamps onto head and body.
    scene.world.Tap(EditorSceneWorld::PointOnCollider("HeadCollider"));
    scene.world.Seconds(1.5f);
    const engine::Vector2 mid = EditorSceneWorld::PointOnCollider("HeadCollider");
    scene.world.Drag(mid + engine::Vector2(0, -200), mid + engine::Vector2(0, 250), 0.6f);
    // The patterns go straight onto the surfaces in place of pressed stamps. The head's must be
    // there before Back, as leaving the head is what saves it; the body gets a visit of its own
    // below.
    PutPattern(tiko::SetupCharacterTextures::StampSurfaceOf("Head").get(), 1);
    PutPattern(tiko::SetupCharacterTextures::StampSurfaceOf("Body").get(), 2);
    scene.world.Key(engine::KeyCode::Back);
    scene.world.Seconds(1.2f);
    ZoomAndBack(scene, "BodyCollider");
    // Taken after both saves and before the reopening, as copies that no longer depend on the
    // scene's textures.
    const std::vector<Color32> headPaint = Paint("Head"), headStamps = Surface("Head"),
                               bodyStamps = Surface("Body");
    // Without this check a stroke that missed would go unnoticed: white paint before would equal
    // white paint after.
    ASSERT_FALSE(AllAre(headPaint, Color32(255, 255, 255, 255))) << "the brush painted nothing";
    for (const char* f : {"Head_paint.png", "Head_stamps.png", "Body_paint.png", "Body_stamps.png"})
        EXPECT_TRUE(fs::exists(documents / f)) << f;
    // The arm was never zoomed into, so no file is expected for it, and it must still be blank
    // after the reopening.
    EXPECT_FALSE(fs::exists(documents / "ArmL_paint.png"));

    // The next visit to the editor.
    ASSERT_TRUE(scene.Open());
    PlayUntil(scene,
              [&] { return Surface("Head") == headStamps && Surface("Body") == bodyStamps; });
    EXPECT_TRUE(Paint("Head") == headPaint);
    EXPECT_TRUE(Surface("Head") == headStamps);
    EXPECT_TRUE(Surface("Body") == bodyStamps);
    EXPECT_TRUE(AllAre(Surface("ArmL"), Color32(0, 0, 0, 0)));
    EXPECT_TRUE(AllAre(Paint("ArmL"), Color32(255, 255, 255, 255)));
}

// Every file a save makes is written by the background writer, in the order of the save: the
// friend's face-part file and the snippet of a head before its pictures, the paint before the
// stamps.
TEST_F(SavedCharacter, LeavingAPartWritesItsFilesInOrder) {
    // A part to leave, the point on its collider to tap, and the files expected in writing order.
    // Leaving one leg saves both: the two paint files first, then the two stamp files.
    struct Case {
        const char* collider;
        engine::Vector2 at;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"LegLCollider",
         {0, -0.6f},
         {"LegL_paint.png", "LegR_paint.png", "LegL_stamps.png", "LegR_stamps.png"}},
        {"HeadCollider",
         {0, 0},
         {"Faceparts.json", "Char_Faceparts.txt", "Head_paint.png", "Head_stamps.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider);
        EditorSceneWorld scene(Phone());
        ASSERT_TRUE(scene.SkipArrival());
        // The game's own store in the documents folder, as the program opens it.
        engine::PlayerPrefs::OpenDocumentsStore();
        // The hook runs during the background writer's work while the list belongs to the test's
        // thread, hence the lock.
        std::mutex mutex;
        std::vector<std::string> written;
        engine::AtomicFile::beforeRename = [&](const std::string& temporary) {
            std::lock_guard lock(mutex);
            // The temporary path contains the final file name, so a search inside it is enough.
            // Files outside the case are ignored, while one written twice is listed twice and
            // fails the comparison.
            for (const std::string& name : c.files)
                if (temporary.find(name) != std::string::npos) written.push_back(name);
        };
        ZoomAndBack(scene, c.collider, c.at);
        // The hook holds references to this round's mutex and list, so it has to go before they
        // do. The writer is already idle at this point, because ZoomAndBack waits for it.
        engine::AtomicFile::beforeRename = nullptr;
        engine::PlayerPrefs::Close();
        EXPECT_EQ(written, c.files);
    }
}

TEST_F(SavedCharacter, TheClearButtonWipesTheCharacterAndLeavesTheFriendThatLeftWhole) {
    EditorSceneWorld scene(Phone());
    ASSERT_TRUE(scene.SkipArrival());
    PutPattern(tiko::SetupCharacterTextures::StampSurfaceOf("ArmR").get(), 3);
    // A second part is coloured too, so the wiping is checked on more than the arm that gets
    // saved.
    tiko::SetupCharacterTextures::PaintTextureOf("LegL")->SetPixels32(
        std::vector<Color32>(256 * 256, Color32(10, 200, 30, 255)));
    ZoomAndBack(scene, "ArmRCollider", {0, 0.5f});
    const fs::path saved = scene.world.documents() / "Friends" / "Friend_0001" / "ArmR_stamps.png";
    ASSERT_TRUE(fs::exists(saved));
    // The size stands in for the contents: the arm's pattern and a blank picture compress
    // differently, so a blank save written over this file would be expected to change it.
    const auto savedSize = fs::file_size(saved);

    scene.world.Tap("Button_Clear");
    EXPECT_FALSE(tiko::FriendGallery::IsNewFriendPending()) << "not before the box is away";
    ASSERT_TRUE(scene.WaitForArrival());
    // From here on the character counts as a new friend, which is why the next save goes into
    // Friend_0002 and leaves Friend_0001 alone.
    EXPECT_TRUE(tiko::FriendGallery::IsNewFriendPending());
    for (const tiko::content::BodyPartInfo& info : tiko::content::BodyParts()) {
        const char* part = info.name;
        EXPECT_TRUE(AllAre(Paint(part), Color32(255, 255, 255, 255))) << part;
        EXPECT_TRUE(AllAre(Surface(part), Color32(0, 0, 0, 0))) << part;
    }
    EXPECT_EQ(fs::file_size(saved), savedSize);
    // The blank one is saved beside it, not over it.
    ZoomAndBack(scene, "ArmRCollider", {0, 0.5f});
    // The newest friend stands first in the order.
    EXPECT_EQ(tiko::FriendGallery::Order(),
              (std::vector<std::string>{"Friend_0002", "Friend_0001"}));
    EXPECT_EQ(fs::file_size(saved), savedSize);
    EXPECT_TRUE(
        fs::exists(scene.world.documents() / "Friends" / "Friend_0002" / "ArmR_stamps.png"));
}

TEST_F(SavedCharacter, AFriendWithBrokenFilesOpensBlankWithOneLineAndKeepsThemRenamed) {
    EditorSceneWorld scene(Phone());
    ASSERT_TRUE(scene.SkipArrival());
    const fs::path d = scene.world.documents() / "Friends" / "Friend_0001";
    fs::create_directories(d);
    // The friend is made by hand instead of by a save: a folder, a place in the order and the mark
    // as the current one. All of it has to be there before Open, which loads the current friend.
    engine::PlayerPrefs::SetString(tiko::FriendGallery::kOrderKey, "Friend_0001");
    engine::PlayerPrefs::SetString(tiko::FriendGallery::kCurrentKey, "Friend_0001");
    // A PNG header that claims a picture of 15360 x 12032.
    const std::vector<uint8_t> bomb = {
        0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
        0,    0x3C, 0,   0,   0,    0x2F, 0,    8,    6, 0, 0, 0,  0x5B, 0x0C, 0x2A, 0x5E};
    // Four files, each broken in its own way: plain text under a picture's name, a header with an
    // enormous size (about 739 MB at four bytes a pixel), malformed compressed data, and a PNG cut
    // off inside its signature.
    ASSERT_TRUE(engine::File::WriteAllText((d / "Head_stamps.png").string(), "this is no picture"));
    ASSERT_TRUE(engine::File::WriteAllBytes((d / "Body_stamps.png").string(), bomb));
    ASSERT_TRUE(
        engine::File::WriteAllBytes((d / "ArmL_stamps.lzf").string(), {0xE0, 0xFF, 0xFF, 0x01}));
    ASSERT_TRUE(engine::File::WriteAllText((d / "LegR_paint.png").string(), "\x89PNG\r\n"));
    ASSERT_TRUE(scene.Open());
    // Counts the error lines about restoring. The four broken files together may produce just one.
    auto refused = [&] {
        int n = 0;
        for (const auto& e : scene.world.errors()) n += e.starts_with("Couldn't restore ") ? 1 : 0;
        return n;
    };
    PlayUntil(scene, [&] { return refused() >= 1; });
    // Some more time after the first line gives a second one the chance to appear, so the count of
    // one means something.
    scene.world.Seconds(0.2f);
    EXPECT_EQ(refused(), 1);
    for (const char* part : {"Head", "Body", "ArmL"})
        EXPECT_TRUE(AllAre(Surface(part), Color32(0, 0, 0, 0))) << part;
    EXPECT_TRUE(AllAre(Paint("LegR"), Color32(255, 255, 255, 255)));
    // Kept under new names, so the next save overwrites none of them.
    for (const char* f :
         {"Head_stamps.png", "Body_stamps.png", "ArmL_stamps.lzf", "LegR_paint.png"}) {
        EXPECT_FALSE(fs::exists(d / f)) << f;
        EXPECT_TRUE(fs::exists(d / (std::string(f) + ".damaged"))) << f;
    }
}

// Whole pictures come first in the order the loader reads them and the damaged one last: a loader
// that put pictures on as they came would leave the head and body painted.
TEST_F(SavedCharacter, AFriendDamagedOnlyInItsLastPictureOpensBlankAllTheSame) {
    EditorSceneWorld scene(Phone());
    ASSERT_TRUE(scene.SkipArrival());
    const fs::path d = scene.world.documents() / "Friends" / "Friend_0001";
    fs::create_directories(d);
    engine::PlayerPrefs::SetString(tiko::FriendGallery::kOrderKey, "Friend_0001");
    engine::PlayerPrefs::SetString(tiko::FriendGallery::kCurrentKey, "Friend_0001");
    // Makes a valid PNG of a single colour that a blank character could not show by itself.
    auto picture = [](int size, Color32 colour) {
        auto t = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, false);
        t->Fill(colour);
        return t->EncodeToPNG();
    };
    ASSERT_TRUE(engine::File::WriteAllBytes((d / "Head_stamps.png").string(),
                                            picture(64, Color32(200, 0, 0, 255))));
    ASSERT_TRUE(engine::File::WriteAllBytes((d / "Body_paint.png").string(),
                                            picture(32, Color32(0, 0, 200, 255))));
    ASSERT_TRUE(engine::File::WriteAllText((d / "LegR_paint.png").string(), "\x89PNG\r\n"));
    ASSERT_TRUE(scene.Open());
    auto refused = [&] {
        int n = 0;
        for (const auto& e : scene.world.errors()) n += e.starts_with("Couldn't restore ") ? 1 : 0;
        return n;
    };
    PlayUntil(scene, [&] { return refused() >= 1; });
    // Half a second more lets a picture that is put on late still turn up and fail the blank
    // checks.
    scene.world.Seconds(0.5f);
    EXPECT_EQ(refused(), 1);
    EXPECT_TRUE(AllAre(Surface("Head"), Color32(0, 0, 0, 0)));
    EXPECT_TRUE(AllAre(Paint("Body"), Color32(255, 255, 255, 255)));
    // The two whole pictures are renamed along with the broken one: the friend's files are set
    // aside together, not one by one.
    for (const char* f : {"Head_stamps.png", "Body_paint.png", "LegR_paint.png"})
        EXPECT_TRUE(fs::exists(d / (std::string(f) + ".damaged"))) << f;
}

// What is compared of a face part, held by value, because the objects themselves don't last
// through a reopening.
struct PlacedPart {
    std::string name;
    engine::Vector3 position;
    bool flipX;
};
std::vector<PlacedPart> PlacedParts() {
    std::vector<PlacedPart> parts;
    // Empty references in the list are skipped, so the result can be shorter than the list; the
    // order of the rest is kept.
    for (const auto& ref : tiko::FaceStamps::faceStamps)
        if (ref)
            parts.push_back({ref->name(), ref->transform()->localPosition(),
                             ref->GetComponent<tiko::FaceStampPaint>()->flipX});
    return parts;
}

TEST_F(SavedCharacter, FacePartsComeBackWithTheirNamesPlacesAndMirrorsAndClearingTakesThemOff) {
    EditorSceneWorld scene(Phone());
    ASSERT_TRUE(scene.SkipArrival());
    scene.world.Tap(EditorSceneWorld::PointOnCollider("HeadCollider"));
    scene.world.Seconds(1.5f);
    scene.world.Tap("Button_Faceparts");
    scene.world.Seconds(1.0f);
    // Two eyes dragged out of the tray, the second from a button a tap has mirrored.
    auto place = [&](const std::string& button, engine::Vector2 at) {
        const engine::Vector2 on = EditorSceneWorld::PointOnCollider("HeadCollider", at);
        scene.world.Drag(scene.world.PointOf(button), on - engine::Vector2(0, 100), 0.6f);
        scene.world.Seconds(0.5f);
    };
    place("Eye_1", {-0.3f, 0.1f});
    // The tap comes before the drag, so the mirroring is already on the button when the part is
    // pulled from it. Eye_1 gets no tap and must stay unmirrored.
    scene.world.Tap("Eye_3");
    scene.world.Seconds(0.5f);
    place("Eye_3", {0.3f, 0.1f});
    const std::vector<PlacedPart> before = PlacedParts();
    // Fatal on a wrong count, because the next lines index both entries.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(before[0].flipX);
    EXPECT_TRUE(before[1].flipX);
    scene.world.Key(engine::KeyCode::Back);
    scene.world.Seconds(1.2f);
    // The face-part files are read directly below, so their writing must have finished.
    engine::BackgroundFileWriter::WaitIdle();
    const fs::path friendFolder = scene.world.documents() / "Friends" / "Friend_0001";
    std::vector<tiko::FacePartRecord> saved;
    std::string error;
    // Reads the file with the game's own reader, which checks that it parses as well as that it
    // exists.
    EXPECT_EQ(tiko::FriendFaceParts::Read((friendFolder / "Faceparts.json").string(), saved, error),
              tiko::FriendFaceParts::ReadResult::Read);
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("num_faceparts")) << "the store keeps no face parts";
    std::string snippet;
    EXPECT_TRUE(engine::File::ReadAllText((friendFolder / "Char_Faceparts.txt").string(), snippet));
    EXPECT_NE(snippet.find("character.numParts = 2;"), std::string::npos);

    ASSERT_TRUE(scene.Open());
    scene.world.Frames(2);
    const std::vector<PlacedPart> after = PlacedParts();
    ASSERT_EQ(after.size(), before.size());
    // Compared index by index, so the order of the parts has to survive too. Positions get a small
    // tolerance; names and mirroring must match exactly.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].flipX, before[i].flipX) << i;
        EXPECT_NEAR(after[i].position.x, before[i].position.x, 1e-4f) << i;
        EXPECT_NEAR(after[i].position.y, before[i].position.y, 1e-4f) << i;
        EXPECT_NEAR(after[i].position.z, before[i].position.z, 1e-4f) << i;
        EXPECT_EQ(engine::GameObject::Find(after[i].name)->layer(), 15) << "lies on the head";
    }

    // Clearing is tried on the parts that came from the file, so restored parts have to be
    // removable just like freshly placed ones.
    ASSERT_TRUE(scene.SkipArrival());
    scene.world.Tap("Button_Clear");
    ASSERT_TRUE(scene.WaitForArrival());
    EXPECT_TRUE(tiko::FaceStamps::faceStamps.empty());
    // The list alone could be emptied while the objects stayed in the scene, so they are searched
    // for by tag as well.
    for (const char* tag : {"Eye", "Eyebrow", "Mouth", "Nose"})
        EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag(tag).empty());
    EXPECT_TRUE(tiko::FriendGallery::IsNewFriendPending());
}

}  // namespace
