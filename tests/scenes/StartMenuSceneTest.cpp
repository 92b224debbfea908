/*
 * Plays the start menu as a child meets it: the camera's slide, the three dressed characters and
 * their idles, the music, the back key, and the way to the editor and home again. Each test makes
 * its own game world, opens a scene by name, lets game time pass in frames or seconds and then
 * reads the live objects. The order matters: the date, the stored settings and the multisampling
 * level are set before the scene opens, because the menu acts on them from its start. Times in the
 * tests are game time, so the waits are chosen to fall before or after a step of the menu's
 * sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/resources/AssetStream.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimControl.h"
#include "src/animation/AnimateBox.h"
#include "src/editor/InputManager.h"
#include "src/flow/FadeIn.h"
#include "src/menu/StartCharacters.h"
#include "src/shared/Game.h"
#include "tests/scenes/StartMenuWorld.h"

namespace scene_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using tiko::LoadCharacter_StartMenu;
using tiko::MenuScene;
using tiko::StartCharacters;
using tiko::StartCharactersClass;
using tiko::test::Device;

constexpr const char* kOrdinaryDay = "2026-06-15";

// A phone's shape at a quarter of its size: these tests read no pixels, and every frame the
// test world runs is drawn.
Device SmallPhone() {
    Device d;
    d.width = 270;
    d.height = 480;
    return d;
}

// Local, because the slide ends at a local y of about 0. The play test measures the camera's pan
// in world space instead.
Vector3 CameraLocal() {
    return engine::Camera::main()->transform()->localPosition();
}

engine::Animation* AnimationOn(const char* name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->GetComponent<engine::Animation>() : nullptr;
}

bool AnchorShown() {
    // Found even while inactive: it is a root of the GUI.
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name() == "Anchor") return root->activeSelf();
    // A scene without such a root counts as not shown.
    return false;
}

tiko::FadeIn* WhiteFade() {
    GameObject* white = GameObject::Find("WhitePlane");
    return white ? white->GetComponent<tiko::FadeIn>() : nullptr;
}

engine::AudioSource* Music() {
    return GameObject::Find("Music")->GetComponent<engine::AudioSource>();
}

// A preset as the table gives it, by id; the shelf's own lists stay as they are.
StartCharactersClass Preset(int id) {
    // Presets are taken out of these lists as the shelf uses them, so the search needs freshly
    // built ones. The old pointers are kept and put back afterwards: the hidden corner's test
    // calls this between presses, and its walk would otherwise go on from full lists.
    auto ordinary = StartCharacters::characters, christmas = StartCharacters::christmasCharacters;
    StartCharacters::Build();
    // A copy, so it stays valid when the lists it was found in are let go. An id in neither list
    // leaves it empty.
    StartCharactersClass found;
    for (const auto* list :
         {StartCharacters::characters.get(), StartCharacters::christmasCharacters.get()})
        for (const StartCharactersClass& c : *list)
            if (c.id == id) found = c;
    StartCharacters::characters = ordinary;
    StartCharacters::christmasCharacters = christmas;
    return found;
}

// Each error the world collected becomes a failure of its own, with its text. Called last in a
// test, so that errors from the whole run are included.
void ExpectNoErrors(const tiko::test::TestWorld& world) {
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

// Fixes the date to an ordinary day. Between Christmas Eve and New Year's Eve the shelf would wear
// presets 101 to 106, and the tests that expect 1 to 30 would fail.
class StartMenu : public ::testing::Test {
  protected:
    void SetUp() override { engine::DateTime::SetOverride(kOrdinaryDay); }
    void TearDown() override { engine::DateTime::ClearOverride(); }
};

TEST_F(StartMenu,
       IntroOpensTheMenuWhoseCameraSlidesDownBeforeTheControlsPopInAndThePlayButtonPulses) {
    // Taller than 1000 pixels: the intro turns multisampling on only for screens that large.
    Device tall;
    tall.width = 540;
    tall.height = 1080;
    GameWorld game(tall);
    ASSERT_TRUE(game.Open("IntroScene"));
    ASSERT_TRUE(game.PlayUntilScene("MenuScene", 1.0f));
    EXPECT_EQ(game.scenes, (std::vector<std::string>{"IntroScene", "MenuScene"}));
    EXPECT_EQ(tiko::Game::activeScene, "Menu");
    // The intro turned multisampling on for this device, so the camera idles after its slide.
    EXPECT_EQ(engine::SystemInfo::antiAliasing(), 2);

    // The checks follow the sequence from here: at about 1 second the camera is still sliding, at
    // about 2.3 it rests and the controls come in, at about 3.4 the button pulses.
    game.world.Frames(2);
    const float start = CameraLocal().y;
    EXPECT_GT(start, 0.75f) << "the camera starts above the shelf";
    EXPECT_FALSE(AnchorShown());
    game.world.Seconds(1.0f);
    EXPECT_LT(CameraLocal().y, start);
    // Bounded on both sides: the camera has left its start but has not yet come to rest.
    EXPECT_GT(CameraLocal().y, 0.05f);
    EXPECT_FALSE(AnchorShown()) << "the controls wait for the slide";

    game.world.Seconds(1.3f);  // the slide is over
    EXPECT_NEAR(CameraLocal().y, 0.0f, 0.03f);
    EXPECT_TRUE(AnchorShown());
    EXPECT_TRUE(AnimationOn("Anchor")->IsPlaying("startMenuControlsIn"));
    EXPECT_TRUE(
        engine::Camera::main()->GetComponent<engine::Animation>()->IsPlaying("cameraStartIdle"));
    EXPECT_FALSE(AnimationOn("PlayButtonBackground")->isPlaying())
        << "the pulse starts a second later";
    game.world.Seconds(1.1f);
    EXPECT_TRUE(AnimationOn("PlayButtonBackground")->IsPlaying("playButtonPulse"));
    ExpectNoErrors(game.world);
}

TEST_F(StartMenu, WithoutMultisamplingTheCameraNeverIdlesAndTheControlsComeOnce) {
    GameWorld game(SmallPhone());
    // The menu is opened without the intro, so this level is the one it finds. It has to be set
    // before the scene opens.
    engine::SystemInfo::SetAntiAliasing(1);
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(2.5f);
    EXPECT_TRUE(AnchorShown());
    auto* camera = engine::Camera::main()->GetComponent<engine::Animation>();
    EXPECT_FALSE(camera->isPlaying());
    // Brings the total to 4.5 seconds, long enough for the controls' entrance to have ended if it
    // was started just once.
    game.world.Seconds(2.0f);
    EXPECT_FALSE(camera->IsPlaying("cameraStartIdle"));
    // Shown once: the controls' entrance is not started again every frame.
    EXPECT_FALSE(AnimationOn("Anchor")->isPlaying());
}

TEST_F(StartMenu, ThreeRigsWearThreeDifferentPresetsWithExactlyTheirFacePartsAndStartIdling) {
    GameWorld game(SmallPhone());
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Frames(1);
    LoadCharacter_StartMenu* shelf = GameWorld::Shelf();
    ASSERT_NE(shelf, nullptr);
    // A set drops duplicates, so three ids remain only if all three rigs wear different presets.
    std::set<int> ids(shelf->dressed.begin(), shelf->dressed.end());
    EXPECT_EQ(ids.size(), 3u) << "no preset twice on the shelf";
    for (int rig = 1; rig <= 3; ++rig) {
        const int id = shelf->dressed[static_cast<size_t>(rig - 1)];
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 30);
        const StartCharactersClass preset = Preset(id);
        // The parts are expected in the preset's own order, since they are compared index by index
        // below. The tag is the kind alone: a part named "Eye_7" is tagged "Eye".
        std::vector<GameObject*> parts = GameWorld::FaceParts(rig);
        ASSERT_EQ(static_cast<int>(parts.size()), preset.numParts)
            << "rig " << rig << " preset " << id;
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i]->name(), preset.partNames[i]);
            EXPECT_EQ(parts[i]->tag(),
                      preset.partNames[i].substr(0, preset.partNames[i].find('_')));
        }
    }

    // Each character starts an idle within its first wait (at most 1.2 s).
    std::set<int> idled;
    // Rigs are gathered over all the frames, because their idles start after different waits and
    // need not overlap.
    for (int frame = 0; frame < 90; ++frame) {
        game.world.Frames(1);
        for (int rig = 1; rig <= 3; ++rig)
            if (GameWorld::Rig(rig)->GetComponent<engine::Animation>()->isPlaying())
                idled.insert(rig);
    }
    EXPECT_EQ(idled, (std::set<int>{1, 2, 3}));
    ExpectNoErrors(game.world);
}

TEST_F(StartMenu, TheIdleBagPlaysEverySetOnceAcrossTheShelfBeforeAnyRepeatsThenRefills) {
    GameWorld game(SmallPhone());
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Frames(1);
    const size_t bagSize = LoadCharacter_StartMenu::orgIdleAnimations.size();
    ASSERT_EQ(bagSize, 13u);
    std::vector<const tiko::Animations3DClass*> played;
    // Indexed by rig number 1 to 3, so slot 0 stays unused.
    std::vector<const tiko::Animations3DClass*> current(4, nullptr);
    // Runs until 16 plays are seen, three more than the bag of 13 holds, to get past the refill.
    // The 120 seconds only stop the loop if the idles dry up.
    for (float t = 0; t < 120.0f && played.size() < bagSize + 3; t += game.world.frameTime()) {
        game.world.Frames(1);
        for (int rig = 1; rig <= 3; ++rig) {
            auto* control = GameWorld::Rig(rig)->GetComponent<tiko::AnimControl>();
            const tiko::Animations3DClass* now = control->currAnim3D.get();
            // Sets are taken out of the bag, so one rig never draws the same set twice running.
            if (now && now != current[static_cast<size_t>(rig)]) played.push_back(now);
            // An empty gap between two idles is stored as well, so a set that returns after a gap
            // counts as a new play.
            current[static_cast<size_t>(rig)] = now;
        }
    }
    // Also guards the look at played[13] below, the fourteenth play and the first after the
    // refill.
    ASSERT_GE(played.size(), bagSize + 1) << "the bag ran dry and was not refilled";
    // The first 13 plays form one full bag. If a set came twice among them, fewer than 13
    // different pointers would be left.
    std::set<const tiko::Animations3DClass*> first(played.begin(),
                                                   played.begin() + static_cast<long>(bagSize));
    EXPECT_EQ(first.size(), bagSize) << "a set came back before every set was played";
    std::set<const tiko::Animations3DClass*> all;
    for (const auto& set : LoadCharacter_StartMenu::orgIdleAnimations) all.insert(set.get());
    EXPECT_EQ(first, all);
    EXPECT_TRUE(all.count(played[bagSize]))
        << "after the refill the sets come from the full bag again";
}

// The lowest and highest preset ids allowed on the date, both included.
struct SeasonCase {
    const char* name;
    const char* date;
    int lowest, highest;
};

// Separate from the other fixture because the date comes from the case: the test body sets it, and
// only the clearing is shared.
class ShelfSeason : public ::testing::TestWithParam<SeasonCase> {
  protected:
    void TearDown() override { engine::DateTime::ClearOverride(); }
};

TEST_P(ShelfSeason, TheShelfWearsThePresetsOfTheDay) {
    const SeasonCase c = GetParam();
    ASSERT_TRUE(engine::DateTime::SetOverride(c.date));
    GameWorld game(SmallPhone());
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Frames(1);
    LoadCharacter_StartMenu* shelf = GameWorld::Shelf();
    std::set<int> ids(shelf->dressed.begin(), shelf->dressed.end());
    EXPECT_EQ(ids.size(), 3u);
    for (int id : ids) {
        EXPECT_GE(id, c.lowest) << c.date;
        EXPECT_LE(id, c.highest) << c.date;
    }
}

// The dates sit on the edges of the season: its first and last day, and the day on either side of
// it. The 24th of June shows that the month counts and not just the day.
INSTANTIATE_TEST_SUITE_P(Dates, ShelfSeason,
                         ::testing::Values(SeasonCase{"ChristmasEve", "2026-12-24", 101, 106},
                                           SeasonCase{"NewYearsEve", "2026-12-31", 101, 106},
                                           SeasonCase{"TheDayBefore", "2026-12-23", 1, 30},
                                           SeasonCase{"NewYearsDay", "2027-01-01", 1, 30},
                                           SeasonCase{"ChristmasInJune", "2026-06-24", 1, 30}),
                         [](const ::testing::TestParamInfo<SeasonCase>& info) {
                             // Becomes the ending of the test's name, so it may hold only letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(StartMenu, TheHiddenCornerRedressesTheShelfAndWalksThroughEveryPreset) {
    GameWorld game(SmallPhone());
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(3.5f);
    LoadCharacter_StartMenu* shelf = GameWorld::Shelf();
    std::set<int> seen(shelf->dressed.begin(), shelf->dressed.end());
    for (int press = 0; press < 12; ++press) {
        // A copy of the ids, since the tap changes the shelf's own.
        const auto before = shelf->dressed;
        game.world.Tap("HiddenButton");

        std::set<int> now(shelf->dressed.begin(), shelf->dressed.end());
        EXPECT_EQ(now.size(), 3u);
        for (int id : before)
            EXPECT_EQ(now.count(id), 0u) << "press " << press << " kept preset " << id;
        // Parts left over from the old preset would raise the count: preset 1 with its six parts
        // put on over preset 17 with its two would give eight.
        for (int rig = 1; rig <= 3; ++rig)
            EXPECT_EQ(static_cast<int>(GameWorld::FaceParts(rig).size()),
                      Preset(shelf->dressed[static_cast<size_t>(rig - 1)]).numParts)
                << "the old face parts are gone, the new ones on";
        // Each press adds three unseen presets until the list is used up: 3 at the start plus 9
        // times 3 is 30, reached at press 8. The last three presses go past that point, and there
        // too nothing just worn may stay on.
        seen.insert(now.begin(), now.end());
        // The three drawn at random and nine presses show all thirty; the walk then starts over.
        if (press == 8) {
            EXPECT_EQ(seen.size(), 30u) << "every ordinary preset was shown";
        }
    }
    ExpectNoErrors(game.world);
}

// The stored setting, and the volume and playing state it should lead to when the menu opens.
struct MusicCase {
    const char* name;
    int setting;
    float volume;
    bool playing;
};

class StartMenuMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(StartMenuMusic, FollowsTheStoredSettingAndReadsItAgainOnResume) {
    const MusicCase c = GetParam();
    GameWorld game(SmallPhone());
    // Stored before the scene opens, since the first checks expect the menu to have read it
    // already.
    engine::PlayerPrefs::SetInt("music_enabled", c.setting);
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Frames(2);
    EXPECT_EQ(Music()->volume, c.volume);
    EXPECT_EQ(Music()->isPlaying(), c.playing);

    // Switched the other way while the game was away.
    engine::PlayerPrefs::SetInt("music_enabled", 1 - c.setting);
    engine::Application::SendPause(true);
    // Checked between pause and resume, to show that it is the return to the game that reads the
    // setting again.
    EXPECT_EQ(Music()->volume, c.volume) << "pausing changes nothing";
    engine::Application::SendPause(false);
    // The opposite of the first volume: the "Off" case goes from 0 to 1, the "On" case from 1 to
    // 0.
    EXPECT_EQ(Music()->volume, 1.0f - c.volume);
}

INSTANTIATE_TEST_SUITE_P(Settings, StartMenuMusic,
                         ::testing::Values(MusicCase{"Off", 0, 0.0f, false},
                                           MusicCase{"On", 1, 1.0f, true}),
                         [](const ::testing::TestParamInfo<MusicCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StartMenu, BackQuitsBeforeAndAfterPlay) {
    GameWorld game(SmallPhone());
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(3.5f);
    game.world.Key(engine::KeyCode::Back);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Without this the second check would pass on the request left by the first.
    engine::Application::ClearQuitRequest();
    game.world.Tap("PlayButton");
    ASSERT_TRUE(GameWorld::Menu()->playPressed);
    game.world.Key(engine::KeyCode::Back);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    engine::Application::ClearQuitRequest();
}

// Menu -> play -> editor -> home -> menu, as a child goes round.
TEST_F(StartMenu, PlayGoesToTheEditorAndHomeComesBackThroughTheEmptyAndLoadingScenes) {
    GameWorld game(SmallPhone());
    engine::PlayerPrefs::SetInt("launchCount", 3);
    ASSERT_TRUE(game.Open("MenuScene"));
    game.world.Seconds(3.5f);
    ASSERT_TRUE(AnchorShown());
    GameObject* play = GameObject::Find("PlayButton");
    ASSERT_NE(play->GetComponent<engine::Collider>(), nullptr);
    // Taken before the press, as the pan is checked by how far camera and wall move and not by
    // where they end.
    const Vector3 wallBefore = GameObject::Find("background")->transform()->position();
    const float cameraBefore = engine::Camera::main()->transform()->position().x;

    game.world.Tap("PlayButton");
    // Set back one frame from the clock after the tap, so that the waits below count from the
    // press itself.
    const float pressedAt = engine::Time::time - game.world.frameTime();
    MenuScene* menu = GameWorld::Menu();
    ASSERT_TRUE(menu->playPressed);
    EXPECT_EQ(play->GetComponent<engine::Collider>(), nullptr)
        << "pressed once, the button takes no more touches";
    EXPECT_FALSE(AnimationOn("PlayButtonBackground")->isPlaying());
    game.world.Tap("PlayButton");  // a second tap finds nothing to press

    // Reads the game clock anew at each call, so the loops below stop at fixed times after the
    // press however many frames the tap used.
    auto secondsSincePress = [&] { return engine::Time::time - pressedAt; };
    while (secondsSincePress() < 0.8f) game.world.Frames(1);
    EXPECT_LT(play->transform()->localScale().x, 0.01f) << "the button has spun away";
    EXPECT_FALSE(WhiteFade()->shouldFadeIn) << "the white comes 0.9 s after the press";
    while (secondsSincePress() < 1.0f) game.world.Frames(1);
    EXPECT_TRUE(WhiteFade()->shouldFadeIn || WhiteFade()->alpha > 0.0f);

    while (secondsSincePress() < 1.9f) game.world.Frames(1);
    const float cameraX = engine::Camera::main()->transform()->position().x;
    EXPECT_LT(cameraX, cameraBefore - 0.8f) << "the camera pans away to the left";
    const Vector3 wall = GameObject::Find("background")->transform()->position();
    // Both must shift by the same amount in x: if the camera moves by -0.9, so must the wall, to
    // within 0.0001.
    EXPECT_NEAR(wall.x - wallBefore.x, cameraX - cameraBefore, 1e-4f)
        << "the wall travels with the camera";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene")
        << "the menu stays for the whole pan";

    ASSERT_TRUE(game.PlayUntilScene("EditCharacter_Velin", 3.0f));
    // The list holds every scene since the world was made, in order, so an extra or skipped scene
    // fails as well.
    EXPECT_EQ(game.scenes, (std::vector<std::string>{"MenuScene", "EmptySceneBeforeLoader",
                                                     "LoadingScene", "EditCharacter_Velin"}));
    EXPECT_EQ(tiko::Game::activeScene, "InGame");

    // The box brings the character; then home.
    bool arrived = false;
    // Home is tapped only when the box stands on the screen and input is enabled. The objects are
    // looked up again each frame and tested for null before use, as they may not be there yet;
    // after 20 seconds the test gives up.
    for (float t = 0; t < 20.0f && !arrived; t += game.world.frameTime()) {
        game.world.Frames(1);
        GameObject* box = GameObject::Find("root_box");
        auto* router = engine::Camera::main()->GetComponent<tiko::InputManager>();
        arrived =
            box && router && router->inputEnabled &&
            box->GetComponent<tiko::AnimateBox>()->animState == tiko::BoxAnimationState::OnScreen;
    }
    ASSERT_TRUE(arrived);
    game.world.Tap("Button_Home");
    ASSERT_TRUE(game.PlayUntilScene("MenuScene", 10.0f));
    // The loading scene appears twice, once on the way to the editor and once on the way home,
    // each time after a different empty scene.
    EXPECT_EQ(game.scenes,
              (std::vector<std::string>{"MenuScene", "EmptySceneBeforeLoader", "LoadingScene",
                                        "EditCharacter_Velin", "EmptySceneBeforeMenu",
                                        "LoadingScene", "MenuScene"}));
    EXPECT_EQ(tiko::Game::activeScene, "Menu");
    game.world.Frames(1);
    std::set<int> ids(GameWorld::Shelf()->dressed.begin(), GameWorld::Shelf()->dressed.end());
    EXPECT_EQ(ids.size(), 3u) << "the shelf is dressed afresh";
    ExpectNoErrors(game.world);
}

// In a browser the editor's pictures and sounds may still be on their way when play is tapped:
// the loading scene holds the child there, frames going on, until they are in.
TEST_F(StartMenu, PlayWaitsInTheLoadingSceneUntilTheStreamedAssetsAreIn) {
    GameWorld game(SmallPhone());
    ASSERT_TRUE(game.Open("MenuScene"));
    // Named after the menu has opened and before play is tapped, so it is the loading scene that
    // has to wait for them.
    engine::AssetStream::Expect({"Textures/GUI/GUI_Panel.png", "Sounds/MusicLoop.wav"});
    game.world.Seconds(3.5f);
    game.world.Tap("PlayButton");
    ASSERT_TRUE(game.PlayUntilScene("LoadingScene", 3.0f));
    const int frames = engine::Time::frameCount;
    // Here running out of time is the expected result: five seconds pass without the editor
    // opening. More than 200 frames in that time means at least 40 a second, so the wait does not
    // block the game.
    EXPECT_FALSE(game.PlayUntilScene("EditCharacter_Velin", 5.0f));
    EXPECT_GT(engine::Time::frameCount - frames, 200) << "frames go on while it waits";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScene");
    // From here nothing is awaited any more, and the same loading scene has to move on by itself
    // within three seconds.
    engine::AssetStream::Arrived();
    EXPECT_TRUE(game.PlayUntilScene("EditCharacter_Velin", 3.0f));
    ExpectNoErrors(game.world);
}

}  // namespace
}  // namespace scene_test
