// The gallery of friends as a child meets it: friends made in the editor, cleared away and made
// anew, found again in the start menu's row after a restart, each opening whole; removal only
// through the parental lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimateBox.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/content/Content.h"
#include "src/editor/InputManager.h"
#include "src/host/ParentalLock.h"
#include "src/menu/FriendsRow.h"
#include "src/menu/PortraitImage.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/persistence/FriendGallery.h"
#include "src/shared/Game.h"
#include "tests/scenes/StartMenuWorld.h"
#include "tests/support/ScratchFolder.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using tiko::FriendGallery;

// The lock swipes below start at the fixed point {270, 480}, the middle of this 540 by 960 screen,
// and the finger offsets in pixels are used on it too. A change of size here has to be carried
// into them.
tiko::test::Device SmallPhone() {
    tiko::test::Device d;
    d.width = 540;
    d.height = 960;
    return d;
}

// One face part in a form that outlives its scene. The position is local to the part's parent, so
// a head that stands or turns differently after a reload does not change it.
struct Placed {
    std::string name;
    engine::Vector3 position;
    bool flipX;
};

// What a friend is made of, as the editor holds it.
struct Friend {
    // Only these three pictures and the face parts are compared; nothing painted or stamped on the
    // arms and legs is held here.
    std::vector<Color32> headPaint, headStamps, bodyStamps;
    // In the order of FaceStamps::faceStamps, which ExpectWhole relies on: it compares index by
    // index, so the same parts in another order count as a difference.
    std::vector<Placed> faceParts;
};

// Reads the stamps back from the render surface. An empty result means the part has no surface,
// and AllAre answers false to it, so a check for a blank surface cannot pass on a missing one.
std::vector<Color32> Surface(const std::string& part) {
    auto s = tiko::SetupCharacterTextures::StampSurfaceOf(part);
    return s ? tiko::test::TestWorld::ReadBack(s.get()) : std::vector<Color32>{};
}
// The paint comes from the texture's own pixels, with no read back from a render surface; empty
// when the part has no paint texture.
std::vector<Color32> Paint(const std::string& part) {
    auto p = tiko::SetupCharacterTextures::PaintTextureOf(part);
    return p ? p->GetPixels32() : std::vector<Color32>{};
}
std::vector<Placed> FaceParts() {
    std::vector<Placed> parts;
    // A reference turns false once its object is destroyed, so the parts that are gone are passed
    // over.
    for (const auto& ref : tiko::FaceStamps::faceStamps)
        if (ref)
            parts.push_back({ref->name(), ref->transform()->localPosition(),
                             ref->GetComponent<tiko::FaceStampPaint>()->flipX});
    return parts;
}
// A snapshot by value, good for comparing after the scene and its world are gone. Pictures that
// are still being put on are caught half done, so wait for them first, as ExpectWhole does.
Friend Now() {
    return {Paint("Head"), Surface("Head"), Surface("Body"), FaceParts()};
}
// Exact in all four channels. The tests use it for the two blank states: a blank stamp surface is
// transparent black (0, 0, 0, 0), blank paint is opaque white (255, 255, 255, 255).
bool AllAre(const std::vector<Color32>& pixels, Color32 c) {
    for (const Color32& p : pixels)
        if (p.r != c.r || p.g != c.g || p.b != c.b || p.a != c.a) return false;
    return !pixels.empty();
}

// A picture no save can fake, pressed onto a stamp surface as a stamp's render would.
void PutPattern(const std::string& part, int seed) {
    // The surface is used at once, so this may only be called while the editor is open and the
    // part has its surface.
    auto surface = tiko::SetupCharacterTextures::StampSurfaceOf(part);
    const int w = surface->width(), h = surface->height();
    auto picture = engine::Texture2D::Create(w, h, engine::TextureFormat::ARGB32, false);
    std::vector<Color32> pixels(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0));
    // A block from a quarter to half of the height, 60 + 10 * seed columns wide from a third of
    // the width: 100 columns for seed 4. The block must end inside the row, or x runs on into the
    // next one; the widest used here, seed 6 with 120 columns, needs a surface about 180 wide. Red
    // and green wrap at 256 (y = 100 gives 300, stored as 44), which makes the gradients; blue
    // tells the seeds apart, 160 for seed 4 and 200 for seed 5.
    for (int y = h / 4; y < h / 2; ++y)
        for (int x = w / 3; x < w / 3 + 60 + 10 * seed; ++x)
            pixels[static_cast<size_t>(y) * w + x] =
                Color32(static_cast<uint8_t>(x + seed), static_cast<uint8_t>(y * 3),
                        static_cast<uint8_t>(seed * 40), 255);
    picture->SetPixels32(pixels);
    // The pixels have to be applied before the blit, which draws from the texture.
    picture->Apply(false);
    engine::Graphics::Blit(picture.get(), surface.get());
}

// Helpers that play the editor and the menu by touches. They take the GameWorld as an argument
// because one test may run several in turn, each a new start of the program, and they find objects
// by name at each call, so no pointer is kept across a scene change or a restart.
class FriendGallery_ : public ::testing::Test {
  protected:
    // The store is shared by the whole test program: without this the launch count and the gallery
    // order of an earlier test would carry over into the next one.
    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }

    static tiko::AnimateBox* Box() {
        GameObject* g = GameObject::Find("root_box");
        return g ? g->GetComponent<tiko::AnimateBox>() : nullptr;
    }
    // The router sits on the main camera, so this is also false in a scene whose camera has none,
    // and while a scene has no camera yet.
    static bool InputOn() {
        engine::Camera* cam = engine::Camera::main();
        auto* router = cam ? cam->GetComponent<tiko::InputManager>() : nullptr;
        return router && router->inputEnabled;
    }
    // The point is `at` half sizes from the middle of the collider's box: {0.3, 0.1} lies 30% of
    // the way to the right edge and 10% of the way to the top. A missing collider gives {-1, -1},
    // a point off the screen, so the touch misses and a later check fails.
    static Vector2 On(const std::string& collider, Vector2 at = {0, 0}) {
        GameObject* g = GameObject::Find(collider);
        auto* c = g ? g->GetComponent<engine::Collider>() : nullptr;
        if (!c) return {-1, -1};
        const engine::Bounds b = c->bounds();
        auto p = engine::Camera::main()->WorldToScreenPoint(
            b.center + engine::Vector3(at.x * b.extents.x, at.y * b.extents.y, 0));
        return {p.x, p.y};
    }
    // Plays until the box has brought the character and input is on.
    bool Arrived(GameWorld& game, float limit = 25.0f) {
        // The limit counts simulated seconds, frame by frame, so a slow machine does not shorten
        // it.
        for (float t = 0; t < limit; t += game.world.frameTime()) {
            if (Box() && Box()->animState == tiko::BoxAnimationState::OnScreen && InputOn())
                return true;
            game.world.Frames(1);
        }
        return false;
    }
    // The limit here is ten seconds of real time, and the sleep after each frame leaves time for
    // work on other threads, which simulated seconds alone would not. It returns without a word
    // when the time runs out, so callers check the condition again afterwards.
    void PlayUntil(GameWorld& game, const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            game.world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Paints the head with the brush, puts two eyes on (the second mirrored), presses a stamp
    // on the head and a picture on the body.
    Friend Make(GameWorld& game, int seed, const std::string& eye) {
        // The face part and stamp buttons are used from the head zoom. The pause lets the camera
        // arrive before the next touch.
        game.world.Tap(On("HeadCollider"));
        game.world.Seconds(1.5f);
        // Asked for again after the zoom, which has moved the head on the screen. The stroke
        // starts 40 pixels further left for each seed, at -40 for seed 1 and -120 for seed 3, so
        // each friend's paint differs.
        const Vector2 mid = On("HeadCollider");
        game.world.Drag(mid + Vector2(-40.0f * seed, -150), mid + Vector2(40, 180), 0.5f);
        game.world.Tap("Button_Faceparts");
        game.world.Seconds(1.0f);
        // The second from a button of the mirroring list, which a tap has mirrored.
        for (const auto& [button, side] :
             {std::pair{eye, -0.3f}, std::pair{std::string("Eye_3"), 0.3f}}) {
            // True for the second pair only, Eye_3 at 0.3. Its tap mirrors the button, and the
            // part dragged from it then has flipX set. Taking the part turns the button back, so
            // the next friend's tap mirrors it again instead of undoing the last one.
            if (side > 0) {
                game.world.Tap(button);
                game.world.Seconds(0.5f);
            }
            // A face part is held 100 pixels above the finger, so the finger ends that far below
            // the spot meant for it.
            game.world.Drag(game.world.PointOf(button),
                            On("HeadCollider", {side, 0.1f}) - Vector2(0, 100), 0.6f);
            game.world.Seconds(0.5f);
        }
        // The seed also picks the stamp and its place: seed 1 presses StampButton_2 a tenth of the
        // half width left of the middle, seed 2 StampButton_3 in the middle, seed 3 StampButton_4
        // a tenth to the right.
        game.world.Tap("Button_Stamps");
        game.world.Seconds(1.0f);
        if (tiko::ColorSelectWheelMain::isOpen) {
            game.world.Tap("WheelPivotButton");
            game.world.Seconds(1.0f);
        }
        // The stamp is held 120 pixels above the finger.
        game.world.Drag(
            game.world.PointOf("StampButton_" + std::to_string(seed + 1)),
            On("HeadCollider", {0.1f * static_cast<float>(seed - 2), -0.3f}) - Vector2(0, 120),
            0.6f);
        game.world.Seconds(0.5f);
        // This goes straight onto the surface, past the touches. The zoom onto the body and back
        // out that follows takes the editor through that part before the files are waited for. The
        // seeds become 4 to 6.
        PutPattern("Body", seed + 3);
        game.world.Key(engine::KeyCode::Back);
        game.world.Seconds(1.2f);
        game.world.Tap(On("BodyCollider"));
        game.world.Seconds(1.5f);
        game.world.Key(engine::KeyCode::Back);
        game.world.Seconds(1.2f);
        // The first wait finishes the writes already queued; the frames let the scene go on and
        // queue more, and the second wait finishes those. Only then may the documents folder be
        // copied.
        engine::BackgroundFileWriter::WaitIdle();
        game.world.Frames(3);
        engine::BackgroundFileWriter::WaitIdle();
        return Now();
    }
    // The program stops (its files written) and starts again on the same documents folder: the
    // folder is kept aside while one world goes and the next one comes.
    static void Keep(GameWorld& game, const fs::path& aside) {
        // Both steps come before the copy: the writer must be idle, or files would be copied half
        // written, and the preferences must be saved, or the copy would lack the latest gallery
        // order.
        engine::BackgroundFileWriter::WaitIdle();
        engine::PlayerPrefs::Save();
        // Emptied first, so that nothing from an earlier Keep is mixed into this one; the copy
        // makes the folder again.
        fs::remove_all(aside);
        fs::copy(game.world.documents(), aside, fs::copy_options::recursive);
    }
    // Call it after the new world exists, whose documents folder it fills, and before a scene is
    // opened. Files the new world already has are overwritten by the kept ones.
    static void Resume(GameWorld& game, const fs::path& aside) {
        fs::copy(aside, game.world.documents(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Opened only after the copy, so that it reads the kept file.
        engine::PlayerPrefs::Open(
            (game.world.documents() / engine::PlayerPrefs::kFileName).string());
    }
    static tiko::FriendsRow* Row() {
        GameObject* g = GameObject::Find("FriendsRow");
        return g ? g->GetComponent<tiko::FriendsRow>() : nullptr;
    }
    void ExpectWhole(GameWorld& game, const Friend& expected, const std::string& who) {
        // The pictures go on a band at a time over a few frames.
        PlayUntil(game, [&] {
            return Surface("Head") == expected.headStamps && Surface("Body") == expected.bodyStamps;
        });
        // Taken anew after the wait, so a wait that ran out shows up in the checks below, each
        // naming the friend.
        const Friend now = Now();
        // The comparison stands inside EXPECT_TRUE so that a failure prints the friend's name and
        // no pixels.
        EXPECT_TRUE(now.headPaint == expected.headPaint) << who;
        EXPECT_TRUE(now.headStamps == expected.headStamps) << who;
        EXPECT_TRUE(now.bodyStamps == expected.bodyStamps) << who;
        // The loop below uses one index for both lists, so a different count has to stop here. It
        // leaves this helper only; the calling test goes on.
        ASSERT_EQ(now.faceParts.size(), expected.faceParts.size()) << who;
        for (size_t i = 0; i < now.faceParts.size(); ++i) {
            EXPECT_EQ(now.faceParts[i].name, expected.faceParts[i].name) << who << " " << i;
            EXPECT_EQ(now.faceParts[i].flipX, expected.faceParts[i].flipX) << who << " " << i;
            EXPECT_NEAR(now.faceParts[i].position.x, expected.faceParts[i].position.x, 1e-5f);
            EXPECT_NEAR(now.faceParts[i].position.y, expected.faceParts[i].position.y, 1e-5f);
            EXPECT_NEAR(now.faceParts[i].position.z, expected.faceParts[i].position.z, 1e-5f);
        }
    }
    // From the menu through the tapped card's corridor into the editor.
    bool OpenFromMenu(GameWorld& game, const std::string& card) {
        // The card may be a friend's id or the play button. If the editor does not come within 5
        // seconds the wait for the box is skipped and the result is false.
        game.world.Tap(card);
        return game.PlayUntilScene("EditCharacter_Velin", 5.0f) && Arrived(game);
    }
    bool Home(GameWorld& game) {
        // The buttons settle a moment after the character has arrived.
        game.world.Seconds(1.5f);
        game.world.Tap("Button_Home");
        if (!game.PlayUntilScene("MenuScene", 15.0f)) {
            ADD_FAILURE() << "still in " << engine::SceneManager::GetActiveScene().name;
            return false;
        }
        // The same pause the tests give a freshly opened menu, so the row can be tapped as soon as
        // this returns.
        game.world.Seconds(3.5f);
        return true;
    }
};

// Three starts of the program, each in its own block so that one world is gone before the next is
// built. The documents folder passes from one to the next through Keep and Resume, while `made`
// holds what each friend looked like when it was left.
TEST_F(FriendGallery_, ClearKeepsEveryFriendWholeAndTheMenuOpensEachOneAfterARestart) {
    const tiko::test::ScratchFolder asideFolder("gallery");
    const fs::path& aside = asideFolder.path();
    // Friend_0001 is made[0], Friend_0002 made[1] and Friend_0003 made[2].
    std::vector<Friend> made;
    {
        GameWorld game(SmallPhone());
        // The store is a file here, as in the program, so that the next start reads it back.
        engine::PlayerPrefs::Open(
            (game.world.documents() / engine::PlayerPrefs::kFileName).string());
        // Past the first visits, whose editor shows no home and no clear button.
        engine::PlayerPrefs::SetInt("launchCount", 3);
        ASSERT_TRUE(game.Open("EditCharacter_Velin"));
        ASSERT_TRUE(Arrived(game));
        made.push_back(Make(game, 1, "Eye_1"));
        ASSERT_EQ(made[0].faceParts.size(), 2u);
        EXPECT_TRUE(made[0].faceParts[1].flipX) << "the second eye is mirrored";
        EXPECT_FALSE(AllAre(made[0].headStamps, Color32(0, 0, 0, 0))) << "a stamp was pressed";
        EXPECT_FALSE(AllAre(made[0].headPaint, Color32(255, 255, 255, 255))) << "no paint";
        // Each clear puts the finished friend away and starts a blank one, so these two become
        // Friend_0002 and Friend_0003. The blank state is checked before anything new is painted.
        for (int seed : {2, 3}) {
            game.world.Tap("Button_Clear");
            ASSERT_TRUE(Arrived(game));
            EXPECT_TRUE(FaceParts().empty());
            EXPECT_TRUE(AllAre(Surface("Head"), Color32(0, 0, 0, 0)));
            made.push_back(Make(game, seed, seed == 2 ? "Eye_2" : "Eye_5"));
        }
        // The order runs from newest to oldest, the order in which the menu's row shows them.
        EXPECT_EQ(FriendGallery::Order(),
                  (std::vector<std::string>{"Friend_0003", "Friend_0002", "Friend_0001"}));
        for (const std::string& e : game.world.errors()) ADD_FAILURE() << e;
        // Still inside the block, because the documents folder belongs to this world.
        Keep(game, aside);
    }
    {
        GameWorld game(SmallPhone());
        Resume(game, aside);
        // The next start opens on the menu: three portraits, newest first, and the card.
        ASSERT_TRUE(game.Open("MenuScene"));
        game.world.Seconds(3.5f);
        ASSERT_NE(Row(), nullptr);
        EXPECT_EQ(Row()->ShownFriends(),
                  (std::vector<std::string>{"Friend_0003", "Friend_0002", "Friend_0001"}));
        EXPECT_NE(GameObject::Find("NewFriendCard"), nullptr);
        PlayUntil(game, [] { return Row()->PortraitsShown() == 3; });
        EXPECT_EQ(Row()->PortraitsShown(), 3);

        // Each opens whole; play opens the one opened last.
        const std::pair<const char*, size_t> order[] = {
            {"Friend_0001", 0}, {"Friend_0003", 2}, {"Friend_0002", 1}};
        // The numbers are indices into `made`. Friend_0002 comes last on purpose of the play
        // check: it is neither the newest nor the oldest, so play opening made[1] can only come
        // from its having been opened last.
        for (const auto& [id, index] : order) {
            ASSERT_TRUE(OpenFromMenu(game, id)) << id;
            EXPECT_EQ(game.scenes.back(), "EditCharacter_Velin");
            ExpectWhole(game, made[index], id);
            ASSERT_TRUE(Home(game));
        }
        ASSERT_TRUE(OpenFromMenu(game, "PlayButton"));
        ExpectWhole(game, made[1], "play");

        // Cleared once more and left: the cleared friend stays whole, the new one is blank.
        game.world.Tap("Button_Clear");
        // Friend_0002 was open when clear was tapped, so it is the one the next start checks as
        // cleared.
        ASSERT_TRUE(Arrived(game));
        // A zoom onto an arm and back puts nothing on the head, so the fourth friend can still be
        // checked for a blank head after the restart.
        game.world.Tap(On("ArmLCollider", {0, 0.5f}));
        game.world.Seconds(1.5f);
        game.world.Key(engine::KeyCode::Back);
        game.world.Seconds(1.2f);
        for (const std::string& e : game.world.errors()) ADD_FAILURE() << e;
        Keep(game, aside);
    }
    {
        GameWorld game(SmallPhone());
        Resume(game, aside);
        ASSERT_TRUE(game.Open("MenuScene"));
        game.world.Seconds(3.5f);
        EXPECT_EQ(Row()->ShownFriends(), (std::vector<std::string>{"Friend_0004", "Friend_0003",
                                                                   "Friend_0002", "Friend_0001"}));
        ASSERT_TRUE(OpenFromMenu(game, "Friend_0002"));
        ExpectWhole(game, made[1], "cleared");
        ASSERT_TRUE(Home(game));
        ASSERT_TRUE(OpenFromMenu(game, "Friend_0004"));
        // Saved pictures go on over several frames, so a head found blank right on arrival would
        // prove little.
        game.world.Seconds(0.5f);
        EXPECT_TRUE(FaceParts().empty());
        EXPECT_TRUE(AllAre(Surface("Head"), Color32(0, 0, 0, 0)));
        EXPECT_TRUE(AllAre(Paint("Head"), Color32(255, 255, 255, 255)));
        for (const std::string& e : game.world.errors()) ADD_FAILURE() << e;
    }
}

// A gallery of friends made without the editor: each folder holds a small painted portrait.
void SeedFriends(const fs::path& documents, int count) {
    std::string order;
    // Counts down so that the order string comes out newest first: three friends give
    // "Friend_0003,Friend_0002,Friend_0001".
    for (int i = count; i >= 1; --i) {
        char id[32];
        std::snprintf(id, sizeof id, "Friend_%04d", i);
        fs::create_directories(documents / "Friends" / id);
        // Red tells the portraits apart: 40, 80, 120 for the first three. It wraps from the
        // seventh on, where 280 is stored as 24.
        std::vector<Color32> pixels(64 * 64, Color32(static_cast<uint8_t>(40 * i), 180, 90, 255));
        auto png = engine::ImageCodec::EncodePNG(pixels.data(), 64, 64, 4);
        engine::File::WriteAllBytes((documents / "Friends" / id / "Portrait.png").string(), png);
        order += (order.empty() ? "" : ",") + std::string(id);
    }
    // The folders alone do not set the order, so the key is written too. Both have to be in place
    // before the menu scene opens.
    engine::PlayerPrefs::SetString(FriendGallery::kOrderKey, order);
}

// Goes through the removal three times: stopped at the lock, stopped at the question, then carried
// through. The counts after the first two show that nothing is lost on the way.
TEST_F(FriendGallery_, AFriendIsRemovedOnlyThroughTheLockAndTheQuestionAfterIt) {
    GameWorld game(SmallPhone());
    SeedFriends(game.world.documents(), 3);
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(3.5f);
    tiko::FriendsRow* row = Row();
    ASSERT_NE(row, nullptr);
    const Vector2 card = game.world.PointOf("Friend_0002");
    // Looked up anew at each use, because a lock is gone once it has been answered and the next
    // long press brings another.
    auto lock = [] {
        GameObject* g = GameObject::Find(vumo::orvix::ParentalLock::kPrefab);
        return g ? g->GetComponent<vumo::orvix::ParentalLock>() : nullptr;
    };
    auto opposite = [](engine::SwipeDirection d) {
        using D = engine::SwipeDirection;
        return d == D::Up ? D::Down : d == D::Down ? D::Up : d == D::Left ? D::Right : D::Left;
    };

    // A long press opens the lock; the wrong swipe removes nothing and asks nothing.
    game.world.Press(card, 1.2f);
    ASSERT_NE(lock(), nullptr);
    // The direction is read from the lock itself, so the swipe is wrong here, and right further
    // down, whichever way this lock asks for.
    game.world.Swipe2({270, 480}, opposite(lock()->direction));
    game.world.Seconds(1.0f);
    EXPECT_EQ(lock(), nullptr);
    // An empty id means that no question is open.
    EXPECT_EQ(row->askingAbout(), "");
    EXPECT_EQ(FriendGallery::Count(), 3);

    // The right swipe asks once more with the friend's picture; keep keeps it.
    game.world.Press(card, 1.2f);
    ASSERT_NE(lock(), nullptr);
    game.world.Swipe2({270, 480}, lock()->direction);
    game.world.Seconds(1.0f);
    EXPECT_EQ(row->askingAbout(), "Friend_0002");
    EXPECT_NE(GameObject::Find("RemovalCard"), nullptr);
    EXPECT_TRUE(
        game.world.Screenshot(tiko::test::TestWorld::ScreenshotDir() / "FriendRemoval.png"));
    game.world.Tap("Button_Keep");
    EXPECT_EQ(row->askingAbout(), "");
    EXPECT_EQ(FriendGallery::Count(), 3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene") << "nothing opened";

    // Asked again, remove removes that one only, folder and all.
    game.world.Press(card, 1.2f);
    game.world.Swipe2({270, 480}, lock()->direction);
    game.world.Seconds(1.0f);
    game.world.Tap("Button_Remove");
    EXPECT_EQ(FriendGallery::Order(), (std::vector<std::string>{"Friend_0003", "Friend_0001"}));
    EXPECT_EQ(row->ShownFriends(), (std::vector<std::string>{"Friend_0003", "Friend_0001"}));
    // The neighbour's portrait is checked as well, so a removal that took too much would be seen.
    EXPECT_FALSE(fs::exists(game.world.documents() / "Friends" / "Friend_0002"));
    EXPECT_TRUE(fs::exists(game.world.documents() / "Friends" / "Friend_0001" / "Portrait.png"));
}

TEST_F(FriendGallery_, BackOnTheRemovalQuestionKeepsTheFriendAndASecondBackQuits) {
    GameWorld game(SmallPhone());
    SeedFriends(game.world.documents(), 2);
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(3.5f);
    tiko::FriendsRow* row = Row();
    ASSERT_NE(row, nullptr);
    game.world.Press(game.world.PointOf("Friend_0002"), 1.2f);
    GameObject* g = GameObject::Find(vumo::orvix::ParentalLock::kPrefab);
    auto* lock = g ? g->GetComponent<vumo::orvix::ParentalLock>() : nullptr;
    ASSERT_NE(lock, nullptr);
    game.world.Swipe2({270, 480}, lock->direction);
    game.world.Seconds(1.0f);
    // The first Back means something only while the question is open, so the test stops here if it
    // is not.
    ASSERT_EQ(row->askingAbout(), "Friend_0002");

    game.world.Key(engine::KeyCode::Back);
    game.world.Frames(2);
    EXPECT_FALSE(engine::Application::IsQuitRequested()) << "Back on the question quit the game";
    // Cleared even though none is expected, so that the last check sees only what the second Back
    // does.
    engine::Application::ClearQuitRequest();
    EXPECT_EQ(row->askingAbout(), "");
    EXPECT_EQ(GameObject::Find("RemovalCard"), nullptr);
    EXPECT_EQ(FriendGallery::Count(), 2);

    game.world.Key(engine::KeyCode::Back);
    game.world.Frames(1);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // The request is kept for the whole program and would otherwise be seen by the tests that
    // follow.
    engine::Application::ClearQuitRequest();
}

TEST_F(FriendGallery_, AFriendWhosePortraitIsDamagedShowsThePlaceholder) {
    GameWorld game(SmallPhone());
    SeedFriends(game.world.documents(), 3);
    // Replaces the seeded portrait with text that begins like a PNG but holds no picture data: the
    // file is there and can be read, yet it cannot be decoded.
    ASSERT_TRUE(engine::File::WriteAllText(
        (game.world.documents() / "Friends" / "Friend_0002" / "Portrait.png").string(),
        "\x89PNG\r\n this is no picture"));
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(3.5f);
    // Two of the three can be shown. The half second after it gives a wrong third portrait time to
    // appear before the count is checked.
    PlayUntil(game, [] { return Row()->PortraitsShown() == 2; });
    game.world.Seconds(0.5f);
    EXPECT_EQ(Row()->PortraitsShown(), 2);
    GameObject* card = GameObject::Find("Friend_0002");
    ASSERT_NE(card, nullptr);
    auto* portrait =
        card->transform()->Find("Portrait")->gameObject()->GetComponent<tiko::PortraitImage>();
    EXPECT_EQ(portrait->texture(), nullptr) << "the placeholder below it shows";
    EXPECT_NE(card->transform()->Find("Placeholder"), nullptr);
    EXPECT_EQ(Row()->ShownFriends().size(), 3u) << "a damaged friend stays in the gallery";
}

TEST_F(FriendGallery_, AFullShelfSaysSoAndMakesNoNewFriend) {
    GameWorld game(SmallPhone());
    SeedFriends(game.world.documents(), FriendGallery::kMostFriends);
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(3.5f);
    // With the gallery at kMostFriends the full-shelf card stands in place of the new-friend card.
    EXPECT_EQ(GameObject::Find("NewFriendCard"), nullptr);
    ASSERT_NE(GameObject::Find("FullShelfCard"), nullptr);
    game.world.Tap("FullShelfCard");
    game.world.Seconds(0.5f);
    EXPECT_FALSE(GameWorld::Menu()->playPressed) << "a full shelf opens nothing";
    EXPECT_EQ(FriendGallery::Count(), FriendGallery::kMostFriends);
    // Slid to its far end, the row shows the oldest friends' portraits, and no more memory.
    const Vector2 row = game.world.PointOf("FriendsRow");
    // Each drag goes 460 of the screen's 540 pixels to the left, and the scroll value falls below
    // zero that way. The bound of 20 afterwards keeps portraits that have slid out of view from
    // piling up.
    for (int i = 0; i < 12; ++i)
        game.world.Drag(row + Vector2(230, 0), row - Vector2(230, 0), 0.2f);
    game.world.Seconds(1.0f);
    EXPECT_LT(Row()->scroll(), -10000.0f);
    EXPECT_LE(Row()->PortraitsShown(), 20);
}

// With the shelf full the clear button keeps the friend (a blank one could not be kept), and
// shakes its head, so the tap is answered.
TEST_F(FriendGallery_, WithTheShelfFullClearWipesNothing) {
    GameWorld game(SmallPhone());
    SeedFriends(game.world.documents(), FriendGallery::kMostFriends);
    // An editor on its first visits has no clear button to tap.
    engine::PlayerPrefs::SetInt("launchCount", 3);
    ASSERT_TRUE(game.Open("EditCharacter_Velin"));
    ASSERT_TRUE(Arrived(game));
    // Gives the head something to lose: on a blank surface a clear would leave no trace to
    // compare.
    PutPattern("Head", 1);
    const std::vector<Color32> before = Surface("Head");
    game.world.Tap("Button_Clear");
    engine::Transform* button = GameObject::Find("Button_Clear")->transform()->Find("Background");
    ASSERT_NE(button, nullptr);
    // The shake swings through upright, so a single frame could catch it at zero; the largest
    // angle over 20 frames is kept instead. Angle has no sign, so a swing either way counts.
    float turned = 0;
    for (int frame = 0; frame < 20; ++frame) {
        game.world.Frames(1);
        turned =
            std::max(turned, engine::Quat::Angle(button->localRotation(), engine::Quat::identity));
    }
    EXPECT_GT(turned, 5.0f) << "the button shakes its head";
    game.world.Seconds(3.0f);
    EXPECT_LT(engine::Quat::Angle(button->localRotation(), engine::Quat::identity), 0.01f)
        << "and stands upright again";
    EXPECT_TRUE(game.world.Logged("The shelf of friends is full: the character is not cleared"));
    EXPECT_EQ(Box()->animState, tiko::BoxAnimationState::OnScreen) << "the box stays";
    EXPECT_TRUE(Surface("Head") == before);
    // No blank friend may be left waiting either, or the full gallery would be asked to take one
    // more.
    EXPECT_FALSE(FriendGallery::IsNewFriendPending());
    EXPECT_EQ(FriendGallery::Count(), FriendGallery::kMostFriends);
}

// The menu as it looks with no friend, three made in the editor, and sixty (those three again and
// again) on the phone and both tablets: the row under the shelf, above the play button, inside
// the screen's width, its first cards' portraits shown.
TEST_F(FriendGallery_, TheMenuWithNoThreeAndSixtyFriendsOnThePhoneAndBothTablets) {
    // Lives to the end of the test, since every world below copies its friends from here.
    const tiko::test::ScratchFolder madeFolder("friends");
    const fs::path& made = madeFolder.path();
    {
        GameWorld game(SmallPhone());
        engine::PlayerPrefs::SetInt("launchCount", 3);
        ASSERT_TRUE(game.Open("EditCharacter_Velin"));
        ASSERT_TRUE(Arrived(game));
        for (int seed : {1, 2, 3}) {
            if (seed > 1) {
                game.world.Tap("Button_Clear");
                ASSERT_TRUE(Arrived(game));
            }
            Make(game, seed, seed == 2 ? "Eye_2" : "Eye_5");
        }
        // Make returns with the file writer idle, so the third friend's files are complete too.
        fs::copy(game.world.documents() / "Friends", made, fs::copy_options::recursive);
    }
    struct Screen {
        const char* name;
        int width, height;
    };
    const Screen screens[] = {
        {"phone", 1080, 1920}, {"tablet", 1536, 2048}, {"landscape", 1280, 800}};
    for (const Screen& screen : screens) {
        // Nine worlds in all, three screens by three counts, each with a documents folder filled
        // anew.
        for (int friends : {0, 3, 60}) {
            SCOPED_TRACE(std::string(screen.name) + " with " + std::to_string(friends));
            tiko::test::Device device;
            device.width = screen.width;
            device.height = screen.height;
            GameWorld game(device);
            std::string order;
            // Needed before the loop: copying a friend makes that friend's own folder but not the
            // one above it.
            fs::create_directories(game.world.documents() / "Friends");
            for (int i = 1; i <= friends; ++i) {
                char id[32], from[32];
                std::snprintf(id, sizeof id, "Friend_%04d", i);
                // Goes round the three made friends: 1, 2, 3 copy themselves, 4 copies Friend_0001
                // again, and 60 gives 1 + 59 % 3 = 3, Friend_0003.
                std::snprintf(from, sizeof from, "Friend_%04d", 1 + (i - 1) % 3);
                fs::copy(made / from, game.world.documents() / "Friends" / id,
                         fs::copy_options::recursive);
                // Put in front while counting up, which gives the same newest-first order that
                // SeedFriends gets by counting down.
                order = std::string(id) + (order.empty() ? "" : ",") + order;
            }
            // Written on each pass, so the order of the pass before does not stay in the shared
            // store.
            engine::PlayerPrefs::SetString(FriendGallery::kOrderKey, order);
            ASSERT_TRUE(game.Open("MenuScene"));
            game.world.Seconds(4.5f);
            // Waits for as many portraits as there are friends, up to three: none for 0, three for
            // 3 and for 60.
            PlayUntil(game, [&] { return Row()->PortraitsShown() >= std::min(friends, 3); });
            EXPECT_GE(Row()->PortraitsShown(), std::min(friends, 3));
            // The first card and the play button, on the screen and apart.
            const Vector2 first = game.world.PointOf(
                friends >= FriendGallery::kMostFriends ? "FullShelfCard" : "NewFriendCard");
            // Screen y grows upwards, so the larger y is the higher place.
            const Vector2 play = game.world.PointOf("PlayButton");
            EXPECT_GT(first.x, 0.0f);
            EXPECT_LT(first.x, static_cast<float>(screen.width));
            EXPECT_GT(first.y, play.y) << "the friends stand above the play button";
            ASSERT_TRUE(game.world.Screenshot(
                tiko::test::TestWorld::ScreenshotDir() / "friends" /
                (std::string(screen.name) + "_" + std::to_string(friends) + "_friends.png")));
        }
    }
}

}  // namespace
}  // namespace scene_test
