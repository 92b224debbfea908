/*
 * Drives the camera-roll bridge from both sides: a test calls the Controller, reads what the
 * recording host was asked, then plays the host's reply as a message to the VumoCameraNative
 * object. Saving and picking each have a busy flag that is up from the request to the reply, and
 * the reply is what runs the waiting callback. Host handles are followed too, because the
 * plug-in's instance is kept between calls while the others must be released. Each test starts
 * with fresh statics and a new host, so handle numbers count from 1 and can be written out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/android/RecordingHost.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/File.h"
#include "src/host/camera/Controller.h"
#include "src/host/camera/Native.h"

namespace {

namespace fs = std::filesystem;
using engine::AndroidBridge;
using vumo::camera::AccessState;
using vumo::camera::Controller;
using vumo::camera::LoadState;
using vumo::camera::Native;
using vumo::camera::SaveState;

constexpr const char* kHostClass = "com.vumokesh.vumocamera.VumoCameraNativeBridge";
// Four bytes are enough, because a save hands them to the host as they are. They appear as
// bytes[4] in the call lines.
const std::vector<uint8_t> kPng = {0x89, 'P', 'N', 'G'};

class CameraRollBridge : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetStatics();
        host = std::make_shared<engine::RecordingHost>();
        AndroidBridge::SetHost(host);
        engine::Log::SetConsoleOutput(false);
    }
    // The host and the console switch are static and outlive the fixture, so both are put back for
    // the tests that follow.
    void TearDown() override {
        engine::ResetStatics();
        AndroidBridge::SetHost(nullptr);
        engine::Log::SetConsoleOutput(true);
    }
    // Plays the host's side: the JSON goes to the named object as a message, and one frame runs so
    // that the message has been handled before the test looks at the result.
    static void Answer(const std::string& method, const std::string& json) {
        AndroidBridge::SendToObject("VumoCameraNative", method, json);
        engine::PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
    }
    int SaveCalls() const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& c : host->calls()) n += c.name == "saveImageToCameraRoll";
        return n;
    }

    std::shared_ptr<engine::RecordingHost> host;
};

TEST_F(CameraRollBridge, ASaveTakesTheHostInstanceOnceAndReleasesEveryOtherHandle) {
    Controller* bridge = Controller::Instance();
    EXPECT_EQ(Controller::Instance(), bridge);
    EXPECT_TRUE(engine::GameObject::Find("VumoCamera"));
    EXPECT_TRUE(engine::GameObject::Find("VumoCameraNative"));

    std::vector<SaveState> answers;
    bridge->TrySaveToCameraRoll("Vumo Tiko", kPng, [&](SaveState s) { answers.push_back(s); });
    EXPECT_TRUE(bridge->isSaving);
    // Handles are numbered in the order they are taken: 1 to 4 are the host class, the player
    // class, the activity and the application, 5 is the instance, and 6 and 7 are the player class
    // and activity taken again for the save itself. Six of the seven are released, which leaves
    // the instance.
    const std::vector<std::string> expected = {
        "class com.vumokesh.vumocamera.VumoCameraNativeBridge",
        "class com.vumotiko.engine.Player",
        "com.vumotiko.engine.Player.currentActivity",
        "android.app.Activity#3.getApplication()",
        "com.vumokesh.vumocamera.VumoCameraNativeBridge.getInstance(java.lang.Object#4)",
        // The application first, the host class last.
        "release java.lang.Object#4",
        "release android.app.Activity#3",
        "release com.vumotiko.engine.Player#2",
        "release com.vumokesh.vumocamera.VumoCameraNativeBridge#1",
        // The activity is taken for the call only.
        "class com.vumotiko.engine.Player",
        "com.vumotiko.engine.Player.currentActivity",
        "com.vumokesh.vumocamera.VumoCameraNativeBridge#5.saveImageToCameraRoll("
        "android.app.Activity#7, bytes[4], \"Vumo Tiko\")",
        "release android.app.Activity#7",
        "release com.vumotiko.engine.Player#6",
    };
    EXPECT_EQ(host->CallLines(), expected);
    EXPECT_EQ(host->LiveHandles(), 1u);  // the plug-in's instance, kept

    Answer("DidSaveImageToCameraRollCallback", R"({"status":"Success"})");
    EXPECT_EQ(answers, std::vector<SaveState>{SaveState::Success});
    EXPECT_FALSE(bridge->isSaving);

    // The next save reuses the instance.
    host->ClearCalls();
    bridge->TrySaveToCameraRoll("Vumo Tiko", kPng);
    // With the instance at hand, five lines remain: the player class, the activity, the save and
    // the two releases.
    EXPECT_EQ(host->CallLines().size(), 5u);
    EXPECT_EQ(SaveCalls(), 1);
}

TEST_F(CameraRollBridge, ASecondSaveWhileOneIsOutIsAnsweredBusyAndNotSent) {
    Controller* bridge = Controller::Instance();
    std::vector<std::string> heard;
    bridge->TrySaveToCameraRoll("Vumo Tiko", kPng, [&](SaveState s) {
        heard.push_back("first " + std::to_string(static_cast<int>(s)));
    });
    bridge->TrySaveToCameraRoll("Vumo Tiko", kPng, [&](SaveState s) {
        heard.push_back("second " + std::to_string(static_cast<int>(s)));
    });
    bridge->TrySaveToCameraRoll("Vumo Tiko", kPng);  // no callback: nothing to answer
    EXPECT_EQ(SaveCalls(), 1);
    Answer("DidSaveImageToCameraRollCallback", R"({"status":"Denied"})");
    // Busy is 1 and Denied is 2. The second caller is answered inside its own call, so it is heard
    // before the first, whose callback stays in place until the host replies.
    EXPECT_EQ(heard, (std::vector<std::string>{"second 1", "first 2"}));

    // An answer nobody waits for changes nothing.
    Answer("DidSaveImageToCameraRollCallback", R"({"status":"Success"})");
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(bridge->isSaving);
}

TEST_F(CameraRollBridge, TheGamesSaveWithoutCallbackFreesTheBridgeForTheNextPhoto) {
    Controller* bridge = Controller::Instance();
    // Answers before any save are not for anyone.
    Answer("DidSaveImageToCameraRollCallback", R"({"status":"Success"})");
    // Two rounds are needed: if the first reply left the flag up, the second save would be refused
    // as busy and only one call would reach the host.
    for (int photo = 0; photo < 2; ++photo) {
        bridge->TrySaveToCameraRoll("Vumo Tiko", kPng);
        EXPECT_TRUE(bridge->isSaving);
        Answer("DidSaveImageToCameraRollCallback", R"({"status":"Success"})");
        EXPECT_FALSE(bridge->isSaving);
    }
    EXPECT_EQ(SaveCalls(), 2);
}

TEST_F(CameraRollBridge, SaveAnswersAreReadByMemberNameOrNumber) {
    // Names must match exactly, so "success" in lower case fails. Numbers count with or without
    // quotes, as 3 for Success and 2 for Denied, while 9 and -1 name no state. A missing status,
    // an array, bare text and an empty message all end as Failed.
    const struct {
        const char* json;
        SaveState expected;
    } cases[] = {
        {R"({"status":"Success"})", SaveState::Success},
        {R"({"status":"Denied"})", SaveState::Denied},
        {R"({"status":"Busy"})", SaveState::Busy},
        {R"({"status":"3"})", SaveState::Success},
        {R"({"status":2})", SaveState::Denied},
        // Unreadable answers still end the save.
        {R"({"status":"success"})", SaveState::Failed},
        {R"({"status":"9"})", SaveState::Failed},
        {R"({"status":"-1"})", SaveState::Failed},
        {R"({"payload":"x"})", SaveState::Failed},
        {R"(["Success"])", SaveState::Failed},
        {"Success", SaveState::Failed},
        {"", SaveState::Failed},
    };
    Controller* bridge = Controller::Instance();
    for (const auto& c : cases) {
        // Starts empty, so a callback that never runs differs from every expected state. All cases
        // share one bridge, and a save left open by one would make the next answer Busy.
        std::optional<SaveState> heard;
        bridge->TrySaveToCameraRoll("Vumo Tiko", kPng, [&](SaveState s) { heard = s; });
        Answer("DidSaveImageToCameraRollCallback", c.json);
        EXPECT_EQ(heard, c.expected) << c.json;
        EXPECT_FALSE(bridge->isSaving) << c.json;
    }
}

TEST_F(CameraRollBridge, AFailingHostCallPassesToTheCallerAndLeavesTheBridgeFree) {
    Controller* bridge = Controller::Instance();
    host->SetFailure(kHostClass, "saveImageToCameraRoll", "java.lang.OutOfMemoryError");
    bool called = false;
    // The exception goes through to the caller in place of an answer, so the callback must not run
    // as well. The flag has to come down on this path too, or no later save could start.
    EXPECT_THROW(bridge->TrySaveToCameraRoll("Vumo Tiko", kPng, [&](SaveState) { called = true; }),
                 engine::HostException);
    EXPECT_FALSE(called);
    EXPECT_FALSE(bridge->isSaving);
    EXPECT_EQ(host->LiveHandles(), 1u);  // the activity and player class went back

    // Without the plug-in at all nothing is kept either.
    engine::ResetStatics();
    host = std::make_shared<engine::RecordingHost>();
    AndroidBridge::SetHost(host);
    host->SetMissingClass(kHostClass);
    bridge = Controller::Instance();
    EXPECT_THROW(bridge->TrySaveToCameraRoll("Vumo Tiko", kPng), engine::HostException);
    EXPECT_FALSE(bridge->isSaving);
    // Looking up the host class fails, so there is no instance to keep and the count is 0, not 1
    // as above.
    EXPECT_EQ(host->LiveHandles(), 0u);
}

TEST_F(CameraRollBridge, APickReachesTheCallerWithThePictureOrAsFailed) {
    // The process id in the name keeps test runs at the same time out of each other's files.
    const fs::path folder =
        fs::temp_directory_path() / ("tiko-camera-roll-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The width of 3 is how the table below recognises this picture after it has been written to a
    // file and read back.
    engine::Texture2D picture(3, 2, engine::TextureFormat::RGBA32, false);
    picture.Fill(engine::Color32(200, 40, 90, 255));
    const std::string png = (folder / "picked.png").string();
    ASSERT_TRUE(engine::File::WriteAllBytes(png, picture.EncodeToPNG()));
    // Named like a picture but holding text, so it is the content that makes this pick fail.
    const std::string notAPicture = (folder / "notes.png").string();
    ASSERT_TRUE(engine::File::WriteAllText(notAPicture, "hello"));

    // Success from the host is not enough. The payload must name a file that exists and can be
    // read as a picture, otherwise the caller hears Failed and gets none.
    const struct {
        std::string json;
        LoadState expected;
        int width;  // of the picture handed over, 0 for none
    } cases[] = {
        {R"({"status":"Success","payload":")" + png + R"("})", LoadState::Success, 3},
        {R"({"status":"Cancelled","payload":""})", LoadState::Cancelled, 0},
        {R"({"status":"Success","payload":""})", LoadState::Failed, 0},
        {R"({"status":"Success","payload":")" + (folder / "gone.png").string() + R"("})",
         LoadState::Failed, 0},
        {R"({"status":"Success","payload":")" + notAPicture + R"("})", LoadState::Failed, 0},
        {R"({"status":"Failed"})", LoadState::Failed, 0},
    };
    Controller* bridge = Controller::Instance();
    for (const auto& c : cases) {
        std::optional<LoadState> heard;
        std::shared_ptr<engine::Texture2D> image;
        bridge->TryLoadFromCameraRoll([&](LoadState s, std::shared_ptr<engine::Texture2D> t) {
            heard = s;
            image = std::move(t);
        });
        // A second pick while the first is out is answered at once with Busy and no picture. The
        // first callback must survive this and still get the host's reply.
        std::optional<LoadState> busy;
        bridge->TryLoadFromCameraRoll([&](LoadState s, std::shared_ptr<engine::Texture2D> t) {
            busy = s;
            EXPECT_FALSE(t);
        });
        EXPECT_EQ(busy, LoadState::Busy);
        Answer("DidLoadImageFromCameraRollCallback", c.json);
        EXPECT_EQ(heard, c.expected) << c.json;
        EXPECT_EQ(image ? image->width() : 0, c.width) << c.json;
        EXPECT_FALSE(bridge->isLoading);
    }
    int opened = 0;
    for (const auto& call : host->calls()) opened += call.name == "openPhotoLibrary";
    // One opening for each of the six cases, so the busy requests did not reach the host.
    EXPECT_EQ(opened, 6);
    fs::remove_all(folder);
}

TEST_F(CameraRollBridge, AccessIsGrantedAtOnceAndPausesReachAnExistingHandle) {
    Controller* bridge = Controller::Instance();
    EXPECT_EQ(bridge->CameraRollSaveAccess(), AccessState::Authorized);
    std::vector<AccessState> heard;
    bridge->RequestCameraRollSaveAccess([&](AccessState s) { heard.push_back(s); });
    EXPECT_EQ(heard, std::vector<AccessState>{AccessState::Authorized});
    EXPECT_FALSE(bridge->isRequestingSaveAccess);

    // No handle yet: nothing to tell the host.
    engine::Application::SendPause(true);
    // This also shows that the access questions above were answered without asking the host.
    EXPECT_TRUE(host->calls().empty());
    // Used here to make the bridge take its host instance, number 5, since pauses are passed on
    // only once there is one.
    bridge->GoToSystemSettings();
    host->ClearCalls();
    engine::Application::SendPause(true);
    engine::Application::SendPause(false);
    EXPECT_EQ(host->CallLines(),
              (std::vector<std::string>{
                  "com.vumokesh.vumocamera.VumoCameraNativeBridge#5.onApplicationPause(true)",
                  "com.vumokesh.vumocamera.VumoCameraNativeBridge#5.onApplicationPause(false)"}));

    // The host's scaling step is answered with the file it named.
    host->ClearCalls();
    Answer("AndroidDidPrepareImageForScalingCallback",
           R"({"status":"Success","payload":"/sdcard/x.jpg"})");
    auto lines = host->CallLines();
    // The five lines are the player class, the activity, the scaling call and two releases, so the
    // call is at index 2. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2],
              "com.vumokesh.vumocamera.VumoCameraNativeBridge#5.copyAndScaleImage("
              "android.app.Activity#7, \"/sdcard/x.jpg\")");
}

}  // namespace
