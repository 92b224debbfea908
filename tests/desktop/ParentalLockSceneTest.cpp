/*
 * Opens the grown-ups' lock over the start menu and checks what different touches, keys, screens
 * and languages make of it. LockScene builds a fresh world, host and menu; its Tap helper clears
 * the host's record of calls and opens a lock through a tile, the test then plays a gesture frame
 * by frame, and Settle lets the lock close before results are read from HostViews,
 * ParentalLock::visible and the recorded analytics calls. LockSizes repeats that set-up on three
 * screens to check the card's layout. The bridge's host, the preferences, the audio volume and
 * LC_ALL outlive a test, so set-up, tear-down or the test itself has to reset them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/HostViews.h"
#include "desktop/InstallDesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/audio/AudioListener.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIFont.h"
#include "engine/gui/UIScreenOverlay.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/host/Facade.h"
#include "src/host/FancyLabel.h"
#include "src/host/ParentalLock.h"
#include "src/menu/MenuScene.h"
#include "src/platform/PlatformAPI.h"
#include "src/scenes/StartMenuScene.h"
#include "tests/support/TestWorld.h"

using namespace vumo::orvix;
using desktop::HostViews;
using engine::SwipeDirection;
using tiko::test::Device;
using tiko::test::TestWorld;

namespace {

// Open hands this to PlatformAPI before the scene loads. The ParentsURL here is the address the
// parents' page test expects in the web view, so the two must change together.
constexpr const char* kPlatform = R"({
    "Vendor": "GooglePlay", "SettingsEnabled": true, "ParentsEnabled": true, "PromoEnabled": true,
    "IsTrackingEnabled": true, "AnalyticsMode": "Debug",
    "ParentsURL": "https://example.org/for-parents/tiko",
    "Settings": [{"Key": "parents_enabled", "Type": "Toggle", "DefaultValue": "true"}]})";

const SwipeDirection kDirections[] = {SwipeDirection::Right, SwipeDirection::Left,
                                      SwipeDirection::Up, SwipeDirection::Down};

// Counts over the host's recorded calls. Tap clears that record first, so after a Tap the count
// covers that one lock only, and a test that loops over several locks can still expect exactly 1.
int LockImpressions(const engine::BasicHost& host) {
    int n = 0;
    // The check for empty arguments has to come before args[0] is read. std::get throws if the
    // first argument of such a call is not a string.
    for (const auto& c : host.calls())
        if (c.name == "trackEventWithProperties" && !c.args.empty() &&
            std::get<std::string>(c.args[0]) == "Lock Screen - Impression")
            ++n;
    return n;
}

// The properties of each "Lock Screen - Impression" sent so far, as compact JSON.
std::vector<std::string> LockImpressionProperties(const engine::BasicHost& host) {
    // Asks for exactly two arguments because the second, the properties, is read as well; an
    // impression sent without properties would be left out here though LockImpressions counts it.
    std::vector<std::string> out;
    for (const auto& c : host.calls())
        if (c.name == "trackEventWithProperties" && c.args.size() == 2 &&
            std::get<std::string>(c.args[0]) == "Lock Screen - Impression")
            out.push_back(std::get<std::string>(c.args[1]));
    return out;
}

// Gives null when there is no camera object or it carries no menu, so callers assert on the result
// before they use it.
tiko::MenuScene* Menu() {
    engine::GameObject* go = engine::GameObject::Find("Main Camera");
    return go ? go->GetComponent<tiko::MenuScene>() : nullptr;
}

int LockObjects() {
    int n = 0;
    // An object already marked for destruction can still stand in the world's list; leaving it out
    // makes the count mean locks that are going to stay.
    for (const auto& o : engine::World::Get().objects)
        if (o->name() == ParentalLock::kPrefab && !o->IsDestroyPending()) ++n;
    return n;
}

// The lock in front of the grown-ups' pages, opened from the desktop host's tiles over the start
// menu, and tried with real two-finger touches.
class LockScene : public ::testing::Test {
  protected:
    void SetUp() override { Open(Device{}); }
    // Can run more than once in a test: the language tests call it again to start over with
    // another locale. The order matters, since preferences, world, platform data and host all have
    // to be in place before the scene that uses them loads.
    void Open(const Device& device) {
        // The old world goes first. Assigning the new one directly would construct it while the
        // old one was still alive.
        world.reset();
        engine::PlayerPrefs::Close();
        world = std::make_unique<TestWorld>(device);
        tiko::RegisterStartMenuScene();
        vumo::platform::PlatformAPI::Instance().UseRuntimePlatformData(
            vumo::platform::PlatformData::FromJson(kPlatform));
        engine::AndroidBridge::SetHost(nullptr);
        desktop::InstallDesktopHost();
        // The bridge hands out its general host type; the tests need the desktop one for its call
        // record, so the cast pointer is kept. It would be null if another kind of host were
        // installed.
        host = std::dynamic_pointer_cast<desktop::DesktopHost>(engine::AndroidBridge::host());
        ASSERT_TRUE(world->LoadScene(tiko::StartMenuScene::kSceneName));
        // Gives the start menu time to bring up the tiles that the tests tap.
        world->Seconds(4.2f);
    }
    // The world is taken down before the host it talks to is removed. The volume is a static
    // value, so it is set back to 1 for whichever test runs next.
    void TearDown() override {
        world.reset();
        engine::AndroidBridge::SetHost(nullptr);
        engine::PlayerPrefs::Close();
        engine::AudioListener::volume = 1;
    }
    // Taps a tile; the lock it brings.
    ParentalLock* Tap(const std::string& tile) {
        // Clearing just before the tap ties the impressions read later to this lock alone.
        host->ClearCalls();
        world->Tap(tile);
        world->Frames(2);
        // The result is a bare pointer into the world. Read the direction from it while the lock
        // is up, and do not use it after Settle, when the lock object has been destroyed.
        engine::GameObject* go = engine::GameObject::Find(ParentalLock::kPrefab);
        return go ? go->GetComponent<ParentalLock>() : nullptr;
    }
    engine::Vector2 Middle() const {
        return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    }
    // Until the lock has gone and its caller heard.
    void Settle() { world->Seconds(0.6f); }

    std::unique_ptr<TestWorld> world;
    std::shared_ptr<desktop::DesktopHost> host;
};

// Brackets the closing time: 0.25 s after the swipe the lock must still be up and the settings
// shut, and at 0.5 s the lock must be gone and the settings open. A change to the closing time
// outside that range fails here.
TEST_F(LockScene, ASwipeTheNamedWayOpensTheSettingsAboutHalfASecondAfterTheFingersLift) {
    ParentalLock* lock = Tap("SettingsTile");
    ASSERT_TRUE(lock);
    EXPECT_TRUE(Facade::IsParentalLockVisible());
    // The host's own tiles are switched off while the lock is up and must be on again once it has
    // closed.
    EXPECT_FALSE(HostViews::Get().guiEnabled);
    world->Swipe2(Middle(), lock->direction);
    world->Seconds(0.25f);
    EXPECT_TRUE(ParentalLock::visible);  // still closing
    EXPECT_FALSE(HostViews::Get().settingsScreen);
    world->Seconds(0.25f);
    EXPECT_FALSE(ParentalLock::visible);
    ASSERT_TRUE(HostViews::Get().settingsScreen);
    EXPECT_TRUE(HostViews::Get().guiEnabled);
    Settle();
    EXPECT_EQ(LockImpressions(*host), 1);
    EXPECT_EQ(LockObjects(), 0);
}

TEST_F(LockScene, TheParentsTileOpensTheParentsPageOnlyAfterAPass) {
    ParentalLock* lock = Tap("ParentsTile");
    ASSERT_TRUE(lock);
    world->Swipe2(Middle(), lock->direction);
    Settle();
    ASSERT_TRUE(HostViews::Get().webView);
    EXPECT_EQ(HostViews::Get().webView->url, "https://example.org/for-parents/tiko");
    EXPECT_EQ(LockImpressions(*host), 1);
}

TEST_F(LockScene, EveryOtherDirectionFailsAndOpensNothing) {
    // The way a lock asks for can differ from one opening to the next, so the direction under
    // trial is compared with the lock just opened and not with a fixed one.
    for (SwipeDirection wrong : kDirections) {
        ParentalLock* lock = Tap("SettingsTile");
        ASSERT_TRUE(lock);
        // Here the direction would pass, so there is nothing to fail. Back closes the lock all the
        // same, because the next round's Tap needs the menu's tiles to answer again.
        if (wrong == lock->direction) {
            world->Key(engine::KeyCode::Back);
            Settle();
            continue;
        }
        world->Swipe2(Middle(), wrong);
        Settle();
        EXPECT_FALSE(ParentalLock::visible);
        EXPECT_FALSE(HostViews::Get().settingsScreen) << static_cast<int>(wrong);
        EXPECT_EQ(LockImpressions(*host), 1);
    }
}

TEST_F(LockScene, AOneFingerSwipeATapAndBackAllFail) {
    // Pairs a label for failure messages with the action to try, so that all three go through the
    // same opening, settling and checks.
    struct Try {
        const char* name;
        std::function<void()> act;
    } tries[] = {
        {"one finger",
         [this] { world->Drag(Middle(), Middle() + engine::Vector2(0, 400), 0.25f); }},
        {"tap", [this] { world->Tap(Middle()); }},
        {"back", [this] { world->Key(engine::KeyCode::Back); }},
    };
    for (const Try& t : tries) {
        ParentalLock* lock = Tap("ParentsTile");
        ASSERT_TRUE(lock) << t.name;
        t.act();
        Settle();
        EXPECT_FALSE(ParentalLock::visible) << t.name;
        EXPECT_FALSE(HostViews::Get().webView) << t.name;
        EXPECT_EQ(LockImpressions(*host), 1) << t.name;
        // The dump must say null for the page as well: a script reading the dump sees the same
        // state as code reading the views.
        EXPECT_TRUE(engine::Json::Compact(HostViews::Dump()).find("\"webView\":null") !=
                    std::string::npos);
    }
}

TEST_F(LockScene, AMatchingSwipeUndoneByAWrongOneBeforeTheLiftFails) {
    ParentalLock* lock = Tap("SettingsTile");
    ASSERT_TRUE(lock);
    // Down when the lock asks for up, otherwise up: the result differs from the lock's own
    // direction in all four cases.
    SwipeDirection wrong =
        lock->direction == SwipeDirection::Up ? SwipeDirection::Down : SwipeDirection::Up;
    float dt = world->frameTime();
    auto first = engine::GestureScript::Swipe2(Middle(), lock->direction, dt);
    // The last step of the gesture holds the lift. Without it the matching swipe has been made but
    // not yet answered, which is the state this test is about.
    first.pop_back();  // the fingers stay down
    engine::ScriptedInput::Append(first);
    // One frame more than there are steps, so the last step has been taken in before the second
    // gesture is queued.
    world->Frames(static_cast<int>(first.size()) + 1);
    // Straight on into the other direction, then lifted.
    engine::Vector2 at = Middle();
    // Moves the start of the second gesture 300 pixels from the middle along the first one's way,
    // so the fingers carry on from that side. With a lock asking for right and a middle of (540,
    // 960), it starts at (840, 960).
    switch (lock->direction) {
        case SwipeDirection::Right:
            at.x += 300;
            break;
        case SwipeDirection::Left:
            at.x -= 300;
            break;
        case SwipeDirection::Up:
            at.y += 300;
            break;
        default:
            at.y -= 300;
            break;
    }
    auto second = engine::GestureScript::Swipe2(at, wrong, dt, 700.0f);
    // The first step would put the fingers down a second time; dropping it joins the two gestures
    // into one unbroken touch that ends with this gesture's lift.
    second.erase(second.begin());  // already down
    engine::ScriptedInput::Append(second);
    world->Frames(static_cast<int>(second.size()) + 1);
    Settle();
    EXPECT_FALSE(ParentalLock::visible);
    EXPECT_FALSE(HostViews::Get().settingsScreen);
}

TEST_F(LockScene, TheFingerThatOpenedItDoesNotCloseIt) {
    int results = 0;
    // A finger goes down and stays down before the lock exists. The lock is shown straight from
    // code, so no tile's tap is mixed in, and the later lift belongs to a touch the lock never saw
    // begin.
    engine::ScriptedInput::Append({{engine::InputEvent::Down(0, Middle())}});
    world->Frames(3);
    ParentalLock::Show([&](bool) { ++results; });
    world->Seconds(0.2f);
    engine::ScriptedInput::Append({{engine::InputEvent::Up(0, Middle())}});
    world->Frames(2);
    Settle();
    EXPECT_TRUE(ParentalLock::visible);
    EXPECT_EQ(results, 0);
    // A second lock while one is up is never made.
    ParentalLock::Show([&](bool) { results += 10; });
    world->Frames(2);
    EXPECT_EQ(LockObjects(), 1);
    world->Key(engine::KeyCode::Back);
    Settle();
    // The two callbacks add different amounts to tell them apart. Exactly 1 means the first was
    // called once, by Back, and the second not at all; had the second answered too, the sum would
    // be 11.
    EXPECT_EQ(results, 1);
}

TEST_F(LockScene, TheRightButtonDragStandsInForTwoFingers) {
    ParentalLock* lock = Tap("SettingsTile");
    ASSERT_TRUE(lock);
    int h = engine::Screen::height();
    // The game counts y upwards from the bottom and SDL counts it downwards from the top, hence h
    // - y. At a height of 1920, a game y of 500 becomes 1420 in the event.
    auto button = [h](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(h - y);
        return e;
    };
    auto motion = [h](float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(h - y);
        return e;
    };
    // Moves 30 pixels a frame in the lock's direction. The ten moves below make a drag of 300
    // pixels in all.
    engine::Vector2 step(0, 0);
    switch (lock->direction) {
        case SwipeDirection::Right:
            step = {30, 0};
            break;
        case SwipeDirection::Left:
            step = {-30, 0};
            break;
        case SwipeDirection::Up:
            step = {0, 30};
            break;
        default:
            step = {0, -30};
            break;
    }
    engine::Vector2 p = Middle();
    engine::SdlInput::HandleEvent(button(SDL_MOUSEBUTTONDOWN, p.x, p.y), h);
    world->Frames(1);
    // A frame runs after each move so that the drag reaches the game as a path over time and not
    // as one jump.
    for (int i = 0; i < 10; ++i) {
        p += step;
        engine::SdlInput::HandleEvent(motion(p.x, p.y), h);
        world->Frames(1);
    }
    engine::SdlInput::HandleEvent(button(SDL_MOUSEBUTTONUP, p.x, p.y), h);
    world->Frames(2);
    Settle();
    EXPECT_FALSE(ParentalLock::visible);
    EXPECT_TRUE(HostViews::Get().settingsScreen);
}

TEST_F(LockScene, TheScriptsSwipe2StepPassesIt) {
    ParentalLock* lock = Tap("SettingsTile");
    ASSERT_TRUE(lock);
    // Indexed by the numeric value of SwipeDirection, where right is 1, left 2, up 4 and down 8.
    // The empty entries fill the numbers that no single direction has.
    static const char* kNames[] = {"", "right", "left", "", "up", "", "", "", "down"};
    engine::RegisterTouchScriptSteps();
    engine::ScriptRunner runner;
    std::string error;
    nlohmann::json script = nlohmann::json::array(
        {{{"swipe2",
           {{"from", {540, 960}}, {"direction", kNames[static_cast<int>(lock->direction)]}}}},
         {{"wait", 0.6}}});
    ASSERT_TRUE(runner.Load(script, error)) << error;
    // Each round lets the script feed its input and then runs the frame that reads it. The cap of
    // 600 frames ends the loop if a script never finishes; the final wait of 0.6 s keeps the
    // script going until the lock has closed.
    for (int guard = 0; !runner.finished() && guard < 600; ++guard) {
        ASSERT_TRUE(runner.BeforeFrame()) << runner.error();
        world->Frames(1);
    }
    EXPECT_TRUE(HostViews::Get().settingsScreen);
}

TEST_F(LockScene, TheOpenLockTakesEveryTouchNothingBeneathAnswers) {
    ParentalLock* lock = Tap("SettingsTile");
    ASSERT_TRUE(lock);
    ASSERT_TRUE(Menu());
    // The play button lies under the dimming: a tap on it only fails the lock.
    world->Tap("PlayButton");
    Settle();
    EXPECT_FALSE(ParentalLock::visible);
    EXPECT_FALSE(HostViews::Get().settingsScreen);
    EXPECT_EQ(LockImpressionProperties(*host),
              std::vector<std::string>{R"({"unlocks":"no","context":"settings"})"});
    EXPECT_FALSE(Menu()->playPressed);
    // A press that had slipped through might change the scene only after a while, so the scene's
    // name is checked after a further 2.5 s.
    world->Seconds(2.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, tiko::StartMenuScene::kSceneName);
    // Once it has gone the button answers again.
    world->Tap("PlayButton");
    world->Frames(2);
    EXPECT_TRUE(Menu()->playPressed);
}

TEST_F(LockScene, ItsAnswerIsFinalOnceItBeginsToClose) {
    ParentalLock* lock = Tap("SettingsTile");
    ASSERT_TRUE(lock);
    static const char* kNames[] = {"", "right", "left", "", "up", "", "", "", "down"};
    // A tap, and at once the right swipe, as the script's steps give them.
    engine::RegisterTouchScriptSteps();
    // The tap fails the lock, and the swipe follows while it is still closing. It lasts only 0.15
    // s, and the first test finds the lock still visible 0.25 s after its swipe. The matching
    // swipe must not turn the answer round: the settings stay shut and one "no" is reported.
    engine::ScriptRunner runner;
    std::string error;
    nlohmann::json script =
        nlohmann::json::array({{{"tap", {300, 300}}},
                               {{"swipe2",
                                 {{"from", {540, 960}},
                                  {"direction", kNames[static_cast<int>(lock->direction)]},
                                  {"seconds", 0.15}}}},
                               {{"wait", 0.6}}});
    ASSERT_TRUE(runner.Load(script, error)) << error;
    for (int guard = 0; !runner.finished() && guard < 600; ++guard) {
        ASSERT_TRUE(runner.BeforeFrame()) << runner.error();
        world->Frames(1);
    }
    EXPECT_FALSE(ParentalLock::visible);
    EXPECT_FALSE(HostViews::Get().settingsScreen);
    EXPECT_EQ(LockImpressionProperties(*host),
              std::vector<std::string>{R"({"unlocks":"no","context":"settings"})"});
}

TEST_F(LockScene, BackClosesTheLockAsAFailureAndASecondBackQuits) {
    // The quit request is static, so it is cleared before the test, lest an earlier one be taken
    // for this test's, and again at the end.
    engine::Application::ClearQuitRequest();
    ParentalLock* lock = Tap("ParentsTile");
    ASSERT_TRUE(lock);
    world->Key(engine::KeyCode::Back);
    Settle();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_FALSE(ParentalLock::visible);
    EXPECT_FALSE(HostViews::Get().webView);
    EXPECT_TRUE(HostViews::Get().guiEnabled);
    EXPECT_EQ(LockImpressionProperties(*host),
              std::vector<std::string>{R"({"unlocks":"no","context":"for parents"})"});
    // With the lock gone the same key reaches the menu, where it asks to quit. The pair shows that
    // the first press was used up by the lock.
    world->Key(engine::KeyCode::Back);
    world->Frames(1);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    engine::Application::ClearQuitRequest();
}

// One screen to try, with the size of lock and the width of card picture it should get. PrintTo
// lets GoogleTest name the case in its messages instead of printing its bytes.
struct LockSize {
    const char* name;
    int width, height;
    float dpi;
    ParentalLockSize size;
    int backgroundWidth;
    friend void PrintTo(const LockSize& s, std::ostream* os) { *os << s.name; }
};

class LockSizes : public LockScene, public ::testing::WithParamInterface<LockSize> {
  protected:
    // Takes the place of LockScene's set-up, so the menu is opened just once, on the screen under
    // test. The language test calls it again for every language.
    void SetUp() override {
        Device d;
        d.width = GetParam().width;
        d.height = GetParam().height;
        d.dpi = GetParam().dpi;
        Open(d);
    }
};

TEST_P(LockSizes, TheBackgroundTitleAndPromptFitTheScreen) {
    const LockSize& s = GetParam();
    int w = 0, h = 0;
    // Taken before the lock opens, for comparison with the dimmed corner. From C++17 on, the call
    // is evaluated before the subscript, so w already holds the screen's width when 5 * w + 5 is
    // worked out.
    const engine::Color32 undimmed = world->ReadScreen(w, h)[5 * w + 5];
    ParentalLock* lock = Tap("SettingsTile");
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->size(), s.size);
    ASSERT_TRUE(lock->background);
    EXPECT_EQ(lock->background->width(), s.backgroundWidth);
    EXPECT_LE(lock->background->width(), s.width);
    EXPECT_NE(lock->PromptText().find("#05c805ff"), std::string::npos);
    world->Frames(1);
    EXPECT_TRUE(world->Screenshot(TestWorld::ScreenshotDir() /
                                  (std::string("host-lock-") + s.name + ".png")));
    std::vector<engine::Color32> pixels = world->ReadScreen(w, h);
    engine::Color32 corner = pixels[5 * w + 5];
    // The menu shows through the dimming, about half as bright; the card is cream.
    EXPECT_LT(corner.b, undimmed.b * 0.6f);
    EXPECT_GT(corner.b, undimmed.b * 0.4f);
    // Samples the card a quarter of its width left of the centre and three eighths of its height
    // below it, away from the title and prompt. Rows count from the bottom, so subtracting goes
    // down. On the 480 wide screen, with a 256 wide card, x is 240 - 64 = 176.
    engine::Color32 card = pixels[(h / 2 - lock->background->height() * 3 / 8) * w + w / 2 -
                                  lock->background->width() / 4];
    EXPECT_GT(card.r, 240);
    EXPECT_GT(card.g, 235);
    // Somewhere on the prompt's line the direction is written in green.
    bool green = false;
    // The prompt's line is taken to lie 26 of the card's units below the middle, scaled to pixels.
    // The search covers 40 rows around it and stops at the first match.
    int promptY = h / 2 - static_cast<int>(ParentalLock::ValuesOf(s.size).contentScale * 26);
    for (int y = promptY - 20; y < promptY + 20 && !green; ++y)
        for (int x = 0; x < w && !green; ++x) {
            engine::Color32 c = pixels[y * w + x];
            // The prompt's markup colour #05c805 is red 5, green 200, blue 5. The limits leave
            // room for softened glyph edges while the cream card and dark text stay outside them.
            green = c.g > 150 && c.r < 60 && c.b < 60;
        }
    EXPECT_TRUE(green);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LockSizes,
    ::testing::Values(LockSize{"Small480x800", 480, 800, 160, ParentalLockSize::Small, 256},
                      LockSize{"Medium720x1280", 720, 1280, 240, ParentalLockSize::Medium, 512},
                      LockSize{"Large1200x1920", 1200, 1920, 320, ParentalLockSize::Large, 1024}),
    [](const auto& info) { return std::string(info.param.name); });

// The card's dashed frame, inside its outer line: 17.5 to 302.5 of its 320 units across and
// 17.5 to 202.5 of its 220 down (the art's own measures), in screen pixels.
engine::Rect DashedFrame(const ParentalLock& lock) {
    // The card is centred on the screen, so its lower left corner follows from its size. For the
    // 256 wide card on a 480 wide screen, left is 240 - 128 = 112, and the frame runs from 112 +
    // 14 = 126 to 112 + 242 = 354.
    float w = static_cast<float>(lock.background->width());
    float h = static_cast<float>(lock.background->height());
    float left = engine::Screen::width() * 0.5f - w * 0.5f;
    float bottom = engine::Screen::height() * 0.5f - h * 0.5f;
    return engine::Rect::MinMaxRect(left + w * 17.5f / 320, bottom + h * 17.5f / 220,
                                    left + w * 302.5f / 320, bottom + h * 202.5f / 220);
}

bool Inside(const engine::Rect& text, const engine::Rect& frame) {
    // Edges that touch count as inside. The width must be positive, or a text that was never
    // measured would pass as an empty rectangle.
    return text.width > 0 && text.xMin() >= frame.xMin() && text.xMax() <= frame.xMax() &&
           text.yMin() >= frame.yMin() && text.yMax() <= frame.yMax();
}

// Every language the game ships, every prompt, at the three sizes: the measured text lies inside
// the card's dashed frame.
TEST_P(LockSizes, EveryShippedLanguageFitsItsCard) {
    std::string text;
    ASSERT_TRUE(engine::File::ReadAllText(
        std::string(TIKO_BINARY_DIR) + "/assets/Resources/localization.json", text));
    engine::JsonValue all = engine::Json::Parse(text);
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may make the pointer from getenv invalid. Afterwards saved
    // serves only to tell whether the variable was set at all, which decides between restoring and
    // removing it.
    std::string keep = saved ? saved : "";
    for (auto& [code, texts] : all.items()) {
        // A language the file lacks gets the default texts.
        ::setenv("LC_ALL", code == "default" ? "xx" : code.c_str(), 1);
        // Builds everything again under the new locale, since the lock takes its language from
        // device information read at the start.
        SetUp();
        std::set<SwipeDirection> seen;
        // The prompt differs by direction, so locks are opened until all four have been measured.
        // The cap of 40 openings keeps a lock that repeats itself from looping for ever; the count
        // after the loop then fails.
        for (int tries = 0; seen.size() < 4 && tries < 40; ++tries) {
            ParentalLock* lock = Tap("SettingsTile");
            ASSERT_TRUE(lock) << code;
            ASSERT_TRUE(lock->background);
            EXPECT_EQ(lock->language["parental-lock-title"],
                      texts["parental-lock-title"].get<std::string>());
            engine::Rect frame = DashedFrame(*lock);
            std::string what = code + " " + std::to_string(static_cast<int>(lock->direction));
            EXPECT_TRUE(Inside(lock->titleBounds(), frame)) << what;
            EXPECT_TRUE(Inside(lock->promptBounds(), frame))
                << what << ": the prompt spans " << lock->promptBounds().xMin() << " to "
                << lock->promptBounds().xMax() << ", the frame " << frame.xMin() << " to "
                << frame.xMax();
            // An empty set means this is the first German lock on the large screen, so the picture
            // is taken once and not for each direction.
            if (code == "de" && GetParam().size == ParentalLockSize::Large && seen.empty()) {
                world->Frames(1);
                EXPECT_TRUE(
                    world->Screenshot(TestWorld::ScreenshotDir() / "host-lock-de-large.png"));
            }
            seen.insert(lock->direction);
            world->Key(engine::KeyCode::Back);
            Settle();
        }
        EXPECT_EQ(seen.size(), 4u) << code;
    }
    if (saved)
        ::setenv("LC_ALL", keep.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(LockScene, TextsComeInTheDevicesLanguageOrTheDefault) {
    // The field missing says whether the file lacks the language. French is such a case: it must
    // show the default title and also log that nothing was found.
    struct Case {
        const char* locale;
        const char* title;
        bool missing;
    } cases[] = {{"de_DE.UTF-8", "Für Erwachsene", false},
                 {"en_GB.UTF-8", "For grown-ups", false},
                 {"fr_FR.UTF-8", "For grown-ups", true}};
    const char* saved = std::getenv("LC_ALL");
    std::string keep = saved ? saved : "";
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.locale, 1);
        Open(Device{});  // the device information is read afresh
        std::vector<std::string> lines;
        int id = engine::Log::AddListener(
            [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
        ParentalLock* lock = Tap("SettingsTile");
        // Removed before the first assertion that can leave the test, because the listener holds a
        // reference to lines, which lives only for this round of the loop.
        engine::Log::RemoveListener(id);
        ASSERT_TRUE(lock) << c.locale;
        EXPECT_EQ(lock->language["parental-lock-title"], c.title) << c.locale;
        bool logged =
            std::find(lines.begin(), lines.end(), "No language found for fr") != lines.end();
        EXPECT_EQ(logged, c.missing) << c.locale;
        EXPECT_EQ(lock->fontPadding, 2);
        ASSERT_TRUE(lock->titleFont);
    }
    if (saved)
        ::setenv("LC_ALL", keep.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

// The marked-up text drawer's line breaks: a line wider than its box breaks at its spaces,
// whatever colours its words come in; a word that cannot break stays whole; spaces alone and
// empty texts draw nothing.
TEST_F(LockScene, LongLinesBreakAtTheirSpacesAndOnlyThere) {
    auto font = engine::Resources::Load<engine::UIFont>("Fonts/DejaVuSans");
    ASSERT_TRUE(font);
    engine::UIScreenOverlay* overlay = engine::UIScreenOverlay::Create("Texts", 29, 140);
    const engine::Color ink(0, 0, 0, 1);
    // The first two cases share one text, so the box width alone turns three rows into one. In the
    // third, the line break in the text counts as well as the width. In the last, neither letter
    // fits a box 1 wide, yet the two spaces between them make one break and no empty row.
    struct Case {
        const char* text;
        float boxWidth;
        int rows;  // of text drawn
    } cases[] = {
        {"#000000ffMit zwei Fingern nach #05c805ffrechts#000000ff wischen", 200, 3},
        {"#000000ffMit zwei Fingern nach #05c805ffrechts#000000ff wischen", 2000, 1},
        {"Swipe with two fingers to the right\nor not at all", 180, 4},
        {"Zweifingerwischbewegungsaufforderung", 60, 1},
        {"   ", 40, 0},
        {"", 40, 0},
        {"a  b", 1, 2},
    };
    for (const Case& c : cases) {
        engine::Rect box(100, 100, c.boxWidth, 400);
        engine::Rect drawn =
            FancyLabel::Draw(overlay, nullptr, c.text, box, font, nullptr, nullptr, 26, ink, 0, 10);
        // The drawn height is the number of rows times the line height at size 26, the same size
        // passed to Draw. Rows are thus counted without looking at pixels, and a text that draws
        // nothing must give height 0.
        float line = font->LineHeight(26);
        EXPECT_NEAR(drawn.height, line * static_cast<float>(c.rows), 0.5f) << c.text;
        // The side edges are checked only where the words can fit: a text without rows has no
        // edges to speak of, and the long single word and the box 1 wide must run over. The half
        // pixel allows for rounding.
        if (c.rows > 0 && std::string(c.text).find("Zweifinger") == std::string::npos &&
            c.boxWidth > 1) {
            EXPECT_GE(drawn.xMin(), box.xMin() - 0.5f) << c.text;
            EXPECT_LE(drawn.xMax(), box.xMax() + 0.5f) << c.text;
        }
    }
}

// Needs no world, since both functions work on plain numbers. The cases show that density and
// pixels count together: 800x1280 at 320 dpi is Medium though 1200x1920 at that density is Large,
// and 640x480 at 120 dpi is Medium though 480x800 at 160 dpi is Small. A density of 0 is treated
// as mdpi.
TEST(LockRules, DensityBucketsAndSizes) {
    struct Case {
        float dpi;
        int width, height;
        ResolutionType bucket;
        ParentalLockSize size;
    } cases[] = {
        {320, 1200, 1920, ResolutionType::xhdpi, ParentalLockSize::Large},
        {240, 720, 1280, ResolutionType::hdpi, ParentalLockSize::Medium},
        {160, 480, 800, ResolutionType::mdpi, ParentalLockSize::Small},
        {0, 480, 800, ResolutionType::mdpi, ParentalLockSize::Small},
        {120, 640, 480, ResolutionType::ldpi, ParentalLockSize::Medium},
        {320, 800, 1280, ResolutionType::xhdpi, ParentalLockSize::Medium},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayMetricsUtil::ResolutionOf(c.dpi), c.bucket) << c.dpi;
        EXPECT_EQ(ParentalLock::SizeOf(c.bucket, c.width, c.height), c.size) << c.width;
    }
    EXPECT_STREQ(ParentalLock::ValuesOf(ParentalLockSize::Large).suffix, "-hd2");
    EXPECT_EQ(ParentalLock::ValuesOf(ParentalLockSize::Large).titleFontSize, 80);
    EXPECT_EQ(ParentalLock::ValuesOf(ParentalLockSize::Medium).messageFontSize, 26);
}

}  // namespace
