#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/CameraRollPlugin.h"
#include "desktop/DesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UISprite.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimControl.h"
#include "src/animation/CharacterAnimation.h"
#include "src/host/camera/Controller.h"
#include "src/photo/PhotoButton.h"
#include "src/photo/PhotoFrame.h"
#include "src/photo/Screenshot.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"

namespace photo_test {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using tiko::PhotoButton;
using tiko::PhotoFrame;
using tiko::test::EditorScene;

// The desktop host with its camera plug-in for one test, gone again after the world.
struct HostFixture {
    HostFixture()
        : host(std::make_shared<desktop::DesktopHost>()),
          cameraRoll(std::make_shared<desktop::CameraRollPlugin>()) {
        host->SetPlugin(desktop::CameraRollPlugin::kClassName, cameraRoll);
        engine::AndroidBridge::SetHost(host);
    }
    ~HostFixture() { engine::AndroidBridge::SetHost(nullptr); }
    std::shared_ptr<desktop::DesktopHost> host;
    std::shared_ptr<desktop::CameraRollPlugin> cameraRoll;
};

// The editor on a phone with the desktop host; the character has arrived and the buttons are in.
class PhotoWorld {
  public:
    PhotoWorld() : scene(tiko::test::Device{}) {
        ready = scene.loaded && scene.SkipArrival();
        world().Seconds(0.6f);
    }

    tiko::test::TestWorld& world() { return scene.world; }
    static fs::path Album() { return fs::path(engine::Application::picturesPath) / "Vumo Tiko"; }
    static std::vector<fs::path> AlbumFiles() {
        std::vector<fs::path> files;
        std::error_code ec;
        if (!fs::is_directory(Album(), ec)) return files;
        for (const auto& e : fs::directory_iterator(Album())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    int Count(const std::string& line) { return world().LogCount(line); }

    static PhotoButton* Button() {
        GameObject* g = GameObject::Find("Button_Photo");
        return g ? g->GetComponent<PhotoButton>() : nullptr;
    }
    // "Photo" is inactive between photos, so it is reached through the button.
    static PhotoFrame* Frame() {
        PhotoButton* b = Button();
        return b && b->photoFrame ? b->photoFrame->GetComponent<PhotoFrame>() : nullptr;
    }
    static bool FrameShown() {
        PhotoButton* b = Button();
        return b && b->photoFrame && b->photoFrame->activeSelf();
    }
    static float FadeAlpha() { return Frame() ? Frame()->FadeColor().a : -1.0f; }

    // Plays frame by frame until `done` holds (at most `limit` seconds of game time).
    template <class F>
    bool PlayUntil(F done, float limit) {
        for (float t = 0; t < limit; t += world().frameTime()) {
            if (done()) return true;
            world().Frames(1);
        }
        return done();
    }
    // Plays until the picture is encoded and the album's answer has come back (the encoder and
    // the desktop's writer work on threads of their own).
    bool WaitForAlbum() {
        auto busy = [] {
            GameObject* camera = GameObject::Find("ScreenShotCamera");
            auto* writer = camera ? camera->GetComponent<tiko::Screenshot>() : nullptr;
            auto* bridge = vumo::camera::Controller::ExistingInstance();
            return (writer && writer->pending() > 0) || (bridge && bridge->isSaving);
        };
        for (int i = 0; i < 2000 && busy(); ++i) {
            world().Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        world().Frames(1);
        return !busy();
    }

    HostFixture host;
    tiko::test::EditorScene scene;
    bool ready = false;
};

// ---- What the player sees and what the album holds ----

engine::Color32 At(const std::vector<engine::Color32>& pixels, int width, int x, int y) {
    return pixels[static_cast<size_t>(y) * width + x];
}

int Brightness(engine::Color32 c) {
    return (c.r + c.g + c.b) / 3;
}

engine::DecodedImage ReadPng(const fs::path& path) {
    std::vector<uint8_t> bytes;
    engine::DecodedImage image;
    std::string error;
    if (!engine::File::ReadAllBytes(path.string(), bytes) ||
        !engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, error))
        ADD_FAILURE() << "cannot read " << path << ": " << error;
    return image;
}

// The logotype lies in the photo's lower right corner, 28 texels in from the right edge and 20
// up from the bottom: opaque texels of the logotype are its colour exactly, and every other texel
// of its rectangle is the logotype blended over a picture colour between black and white.
void ExpectLogotype(const engine::DecodedImage& photo) {
    auto logo = engine::Resources::Load<engine::Texture2D>(PhotoButton::kLogotypeResource);
    ASSERT_TRUE(logo);
    const int w = logo->width(), h = logo->height();
    const int left = photo.width - w - PhotoButton::kLogoRightMargin;
    const int bottom = PhotoButton::kLogoBottomMargin;
    int opaque = 0, wrong = 0;
    constexpr float kSlack = 1.5f / 255.0f;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const engine::Color l = logo->GetPixel(i, j);
            const engine::Color p = At(photo.pixels, photo.width, left + i, bottom + j);
            const float lc[3] = {l.r, l.g, l.b}, pc[3] = {p.r, p.g, p.b};
            if (l.a > 0.999f) ++opaque;
            for (int c = 0; c < 3; ++c) {
                const float low = lc[c] * l.a, high = low + (1 - l.a);
                if (pc[c] < low - kSlack || pc[c] > high + kSlack) ++wrong;
            }
        }
    }
    EXPECT_GT(opaque, w * h / 10) << "the logotype has hardly any opaque texels";
    EXPECT_EQ(wrong, 0) << "texels of the corner that are not the logotype blended in its place";
}

// The speed of the body clip the character plays now.
float CurrentClipSpeed() {
    auto* face = GameObject::Find("Character")->GetComponent<tiko::AnimControl>();
    engine::AnimationState* state =
        face && face->anim ? face->anim->GetState(face->GetCurrent3DAnimation()) : nullptr;
    return state ? state->speed : -1.0f;
}

// One photo from the tap on the button to the frame that is ready to be tapped away.
struct PhotoSteps {
    bool flashed = false;      // the screen went white before the picture was taken
    bool frozen = false;       // the character held still meanwhile
    bool tapsIgnored = false;  // taps during the flash and the slide changed nothing
};

PhotoSteps TakePhoto(PhotoWorld& w, bool tapWhileBusy) {
    PhotoSteps steps;
    tiko::test::TestWorld& world = w.world();
    const engine::Vector2 buttonPoint = world.PointOf("Button_Photo");
    const int picturesBefore = w.Count("Will take screenshot");
    world.Tap(buttonPoint);
    EXPECT_TRUE(PhotoWorld::FrameShown());
    if (!w.PlayUntil([&] { return w.Count("Will take screenshot") > picturesBefore; }, 2.0f)) {
        ADD_FAILURE() << "no picture was taken";
        return steps;
    }
    int width = 0, height = 0;
    std::vector<engine::Color32> screen = world.ReadScreen(width, height);
    const engine::Color32 middle = At(screen, width, width / 2, height / 2);
    steps.flashed = PhotoWorld::FadeAlpha() > 0.98f && Brightness(middle) >= 250;
    auto* life = GameObject::Find("Character")->GetComponent<tiko::CharacterAnimation>();
    steps.frozen = life->isFrozen && CurrentClipSpeed() == 0.0f;

    PhotoFrame* frame = PhotoWorld::Frame();
    bool ignored = true;
    if (tapWhileBusy) {
        // The button itself is blocked: a tap there lands on the dimming and is ignored.
        for (auto* c : PhotoWorld::Button()->gameObject()->GetComponents<engine::Collider>())
            ignored = ignored && !c->enabled();
        world.Tap(buttonPoint);
        world.Key(engine::KeyCode::Back);
    }
    EXPECT_TRUE(w.PlayUntil([&] { return frame->moveIn->enabled(); }, 4.0f))
        << "the frame never slid in";
    if (tapWhileBusy) {
        world.Tap(engine::Vector2(width / 2.0f, height / 2.0f));
        ignored =
            ignored && PhotoWorld::FrameShown() && frame->moveOut && !frame->moveOut->enabled();
    }
    EXPECT_TRUE(
        w.PlayUntil([&] { return !frame->moveIn->enabled() && !frame->disablePress; }, 2.0f));
    ignored = ignored && PhotoWorld::FrameShown();
    // One picture only, however often the player tapped.
    steps.tapsIgnored = ignored && w.Count("Will take screenshot") == picturesBefore + 1;
    steps.frozen = steps.frozen && life->isFrozen && CurrentClipSpeed() == 0.0f;
    return steps;
}

// The frame is gone, the character moves again and the button takes the next photo.
void ExpectBackToTheCharacter(PhotoWorld& w) {
    EXPECT_TRUE(w.PlayUntil([] { return !PhotoWorld::FrameShown(); }, 2.0f)) << "the frame stayed";
    w.world().Seconds(0.6f);
    auto* life = GameObject::Find("Character")->GetComponent<tiko::CharacterAnimation>();
    EXPECT_FALSE(life->isFrozen);
    EXPECT_EQ(CurrentClipSpeed(), 1.0f);
    EXPECT_FALSE(PhotoWorld::Frame()->fadePlane->activeSelf());
    PhotoButton* button = PhotoWorld::Button();
    EXPECT_FALSE(button->isTakingScreenshot);
    for (auto* c : button->gameObject()->GetComponents<engine::Collider>())
        EXPECT_TRUE(c->enabled());
    // The corner buttons that went away for the photo are back.
    auto* home = GameObject::Find("Button_Home")->GetComponentInChildren<engine::UISprite>();
    EXPECT_FLOAT_EQ(home->alpha(), 1.0f);
}

TEST(Photo, FlashFrameAlbumAndBackToTheCharacter) {
    PhotoWorld w;
    ASSERT_TRUE(w.ready);
    tiko::test::TestWorld& world = w.world();
    int width = 0, height = 0;
    const std::vector<engine::Color32> before = world.ReadScreen(width, height);
    const engine::Color32 cornerBefore = At(before, width, 60, height / 3);

    // The first photo: flash, frame, album.
    PhotoSteps first = TakePhoto(w, /*tapWhileBusy=*/true);
    EXPECT_TRUE(first.flashed);
    EXPECT_TRUE(first.frozen);
    EXPECT_TRUE(first.tapsIgnored);
    EXPECT_EQ(GameObject::Find("Photo")->transform()->localPosition().y, 0.0f);

    PhotoButton* button = PhotoWorld::Button();
    ASSERT_TRUE(button->texture2);
    auto shown = PhotoWorld::Frame()
                     ->photoPlane->GetComponent<engine::Renderer>()
                     ->sharedMaterial()
                     ->mainTexture();
    EXPECT_EQ(shown, button->texture2) << "the frame does not show the picture";

    ASSERT_TRUE(w.WaitForAlbum());
    std::vector<fs::path> files = PhotoWorld::AlbumFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    engine::DecodedImage photo = ReadPng(files[0]);
    EXPECT_EQ(photo.width, 1024);
    EXPECT_EQ(photo.height, 1024);
    ASSERT_EQ(photo.pixels.size(), button->texture2->pixels32().size());
    EXPECT_TRUE(photo.pixels == button->texture2->pixels32()) << "the album holds another picture";
    ExpectLogotype(photo);

    // Over the dimmed editor.
    std::vector<engine::Color32> screen = world.ReadScreen(width, height);
    EXPECT_LT(Brightness(At(screen, width, 60, height / 3)), Brightness(cornerBefore) / 2 + 2);
    const auto dir = tiko::test::TestWorld::ScreenshotDir() / "photo";
    EXPECT_TRUE(world.Screenshot(dir / "Phone1080x1920_Frame.png"));
    fs::create_directories(dir);
    fs::copy_file(files[0], dir / "Photo.png", fs::copy_options::overwrite_existing);

    world.Tap("Button_PhotoDone");
    ExpectBackToTheCharacter(w);

    // A second photo adds a second file; the Back key takes the frame away.
    PhotoSteps second = TakePhoto(w, /*tapWhileBusy=*/false);
    EXPECT_TRUE(second.flashed);
    ASSERT_TRUE(w.WaitForAlbum());
    std::vector<fs::path> after = PhotoWorld::AlbumFiles();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(std::find(after.begin(), after.end(), files[0]) != after.end());
    // Neither the host's record nor the bridge's history keeps the pictures: each save is a line
    // with the picture's size, its bytes are gone.
    size_t kept = 0, saves = 0;
    for (const engine::HostCall& c : w.host.host->calls())
        for (const engine::HostValue& a : c.args)
            if (auto* bytes = std::get_if<std::vector<uint8_t>>(&a)) kept += bytes->capacity();
    for (const std::string& line : w.host.host->CallLines())
        saves += line.find("saveImageToCameraRoll(android.app.Activity") != std::string::npos &&
                 line.find("bytes[") != std::string::npos;
    EXPECT_EQ(saves, 2u);
    EXPECT_EQ(kept, 0u);
    size_t history = 0;
    for (const std::string& line : engine::AndroidBridge::History()) history += line.size();
    EXPECT_LT(history, 64u * 1024);
    world.Key(engine::KeyCode::Back);
    ExpectBackToTheCharacter(w);
    EXPECT_EQ(tiko::Game::gameState, tiko::GameState::EditCharacter);
    EXPECT_TRUE(GameObject::Find("UI")) << "the Back key left the editor";

    // Blocked for a while, the button takes no photo; afterwards it does.
    const int pictures = w.Count("Will take screenshot");
    GameObject::Find("Button_Photo")->SendMessage("DisableTemporarily");
    world.Tap("Button_Photo");
    world.Seconds(1.0f);
    EXPECT_FALSE(PhotoWorld::FrameShown());
    world.Seconds(1.6f);
    world.Tap("Button_Photo");
    EXPECT_TRUE(PhotoWorld::FrameShown());
    EXPECT_TRUE(w.PlayUntil([&] { return w.Count("Will take screenshot") > pictures; }, 2.0f));

    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

// ---- When the album takes nothing ----

struct AlbumCase {
    const char* name;
    int setting;                // "save_snapshots_enabled"
    bool picturesIsAFile;       // the album folder cannot be made
    const char* tapToDismiss;   // an object, or "" for the dimming beside the frame
    const char* expectedError;  // part of the one error logged, or "" for none
};

class AlbumTakesNothing : public ::testing::TestWithParam<AlbumCase> {};

TEST_P(AlbumTakesNothing, ThePhotoIsShownAndTheGameGoesOn) {
    const AlbumCase c = GetParam();
    PhotoWorld w;
    ASSERT_TRUE(w.ready);
    tiko::test::TestWorld& world = w.world();
    engine::PlayerPrefs::SetInt(PhotoButton::kAlbumSetting, c.setting);
    if (c.picturesIsAFile) {
        ASSERT_TRUE(engine::File::WriteAllText(engine::Application::picturesPath, "not a folder"));
    }

    PhotoSteps steps = TakePhoto(w, /*tapWhileBusy=*/false);
    EXPECT_TRUE(steps.flashed);
    EXPECT_TRUE(PhotoWorld::Button()->texture2);
    EXPECT_TRUE(w.WaitForAlbum());
    world.Seconds(0.2f);

    const std::vector<std::string> saves = [&] {
        std::vector<std::string> out;
        for (const std::string& line : w.host.host->CallLines())
            if (line.find("saveImageToCameraRoll") != std::string::npos) out.push_back(line);
        return out;
    }();
    EXPECT_EQ(saves.size(), c.setting > 0 ? 1u : 0u);
    EXPECT_TRUE(PhotoWorld::AlbumFiles().empty());
    if (auto* bridge = vumo::camera::Controller::ExistingInstance()) {
        EXPECT_FALSE(bridge->isSaving);
    }

    if (std::string(c.tapToDismiss).empty())
        world.Tap(engine::Vector2(40, 40));
    else
        world.Tap(c.tapToDismiss);
    ExpectBackToTheCharacter(w);
    // Still playing: the head zooms in.
    world.Tap(EditorScene::PointOnCollider("HeadCollider"));
    world.Seconds(1.5f);
    EXPECT_EQ(tiko::Game::gameState, tiko::GameState::ZoomedInHead);

    std::vector<std::string> errors = world.errors();
    if (std::string(c.expectedError).empty()) {
        for (const std::string& e : errors) ADD_FAILURE() << e;
    } else {
        ASSERT_FALSE(errors.empty());
        for (const std::string& e : errors)
            EXPECT_NE(e.find(c.expectedError), std::string::npos) << e;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumTakesNothing,
    ::testing::Values(AlbumCase{"SwitchedOff", 0, false, "PhotoPlane", ""},
                      AlbumCase{"UnwritableFolder", 1, true, "",
                                "Desktop camera roll: couldn't make the album folder"}),
    [](const ::testing::TestParamInfo<AlbumCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace photo_test
