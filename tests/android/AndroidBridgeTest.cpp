/*
 * Exercises the bridge between engine code and its Android host against a recording host, with no
 * device needed. Calls go out through JavaClass and JavaObject, and the tests compare the text and
 * typed values recorded, count the handles still live and check which failures surface as
 * HostException. Messages in the other direction are queued by SendToObject and observed by
 * running frames by hand. The fixture resets the engine's statics around each test, because host,
 * history, log listeners and scene objects are process-wide.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/android/JavaClass.h"
#include "engine/android/RecordingHost.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr const char* kNativeBridge = "com.vumokesh.NativeBridge";
constexpr const char* kDeviceInfo = "com.vumokesh.plugin.AndroidDeviceInfo";

// Installs a fresh recording host for each test and gathers every log entry above plain level in
// problems, so a test can assert that nothing was complained about or look at what was.
class BridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        host = std::make_shared<RecordingHost>();
        AndroidBridge::SetHost(host);
        Log::SetConsoleOutput(false);
        // The callback captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        listener = Log::AddListener([this](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) problems.push_back(m);
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener);
        Log::SetConsoleOutput(true);
        AndroidBridge::SetHost(nullptr);
        ResetStatics();
    }
    // Runs whole frames of a sixtieth of a second; queued host messages are delivered only inside
    // such a frame.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
    }
    // The singleton the way the host-services code takes it: the class handle goes once the
    // field is read, also when reading fails.
    static JavaObject Instance(const char* className) {
        JavaClass cls(className);
        return cls.GetStatic<JavaObject>("INSTANCE");
    }

    std::shared_ptr<RecordingHost> host;
    std::vector<std::string> problems;
    int listener = 0;
};

// Checks the full sequence of host calls, releases included. The nested blocks are part of the
// test: leaving one runs the destructors, in reverse order of declaration, and so fixes where each
// release line falls.
TEST_F(BridgeTest, RecordingHostSeesTheExactCallsAndArguments) {
    // 3221225472 is 3 times 2 to the 30th, too large for a signed 32-bit integer, so a narrowed
    // answer would fail the comparison.
    host->SetAnswer(kDeviceInfo, "totalMemory", int64_t{3221225472});
    host->SetAnswer(kDeviceInfo, "getOSVersion", int32_t{34});
    host->SetAnswer(kDeviceInfo, "getLanguage", std::string("de"));
    {
        JavaObject bridge = Instance(kNativeBridge);
        bridge.Call("ToggleSettings", true);
        bridge.Call("OpenWebView", std::string("https://example.org/for-parents/"),
                    "InvokeOnParentsWebViewWillAppear", "InvokeOnParentsWebViewDidDisappear", true,
                    true, true);
        bridge.Call("PlayMovieAsView", "intro.mp4", 1.0f, 0.5f, 0.25f, 1.0f, 0.0f, 2, false);
        JavaClass info(kDeviceInfo);
        {
            // This block ends before getOSVersion is called, so the activity is released first,
            // then the player class, while the bridge and info live on.
            JavaClass player(AndroidBridge::kPlayerClass);
            JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
            EXPECT_EQ(info.CallStatic<int64_t>("totalMemory", activity), 3221225472);
            std::vector<uint8_t> png = {1, 2, 3};
            bridge.Call("saveImageToCameraRoll", activity, png, "Vumo Tiko");
        }
        EXPECT_EQ(info.CallStatic<int>("getOSVersion"), 34);
        EXPECT_EQ(info.CallStatic<std::string>("getLanguage"), "de");
        bridge.Call("trackAdjustPurchaseEvent", "tok", 0.99, "EUR");
    }
    // Handles are numbered in the order they are obtained: 1 the bridge class, 2 its INSTANCE, 3
    // the device info class, 4 the player class, 5 the activity. In the text a float carries an f,
    // a double does not, and a byte array shows only its length.
    const std::vector<std::string> expected = {
        "class com.vumokesh.NativeBridge",
        "com.vumokesh.NativeBridge.INSTANCE",
        "release com.vumokesh.NativeBridge#1",
        "com.vumokesh.NativeBridge#2.ToggleSettings(true)",
        "com.vumokesh.NativeBridge#2.OpenWebView(\"https://example.org/for-parents/\", "
        "\"InvokeOnParentsWebViewWillAppear\", \"InvokeOnParentsWebViewDidDisappear\", true, true, "
        "true)",
        "com.vumokesh.NativeBridge#2.PlayMovieAsView(\"intro.mp4\", 1f, 0.5f, 0.25f, 1f, 0f, 2, "
        "false)",
        "class com.vumokesh.plugin.AndroidDeviceInfo",
        "class com.vumotiko.engine.Player",
        "com.vumotiko.engine.Player.currentActivity",
        "com.vumokesh.plugin.AndroidDeviceInfo.totalMemory(android.app.Activity#5)",
        "com.vumokesh.NativeBridge#2.saveImageToCameraRoll(android.app.Activity#5, bytes[3], "
        "\"Vumo Tiko\")",
        "release android.app.Activity#5",
        "release com.vumotiko.engine.Player#4",
        "com.vumokesh.plugin.AndroidDeviceInfo.getOSVersion()",
        "com.vumokesh.plugin.AndroidDeviceInfo.getLanguage()",
        "com.vumokesh.NativeBridge#2.trackAdjustPurchaseEvent(\"tok\", 0.99, \"EUR\")",
        "release com.vumokesh.plugin.AndroidDeviceInfo#3",
        "release com.vumokesh.NativeBridge#2",
    };
    EXPECT_EQ(host->CallLines(), expected);
    EXPECT_EQ(host->LiveHandles(), 0u);
    EXPECT_EQ(AndroidBridge::History(), expected);

    // The records carry the typed values, not only their text.
    auto calls = host->calls();
    // Indices follow the expected list from zero: 5 is PlayMovieAsView and 9 is totalMemory, whose
    // Long comes from the int64_t asked for in CallStatic.
    const HostCall& movie = calls[5];
    EXPECT_EQ(movie.kind, HostCall::Kind::Call);
    EXPECT_EQ(movie.name, "PlayMovieAsView");
    ASSERT_EQ(movie.args.size(), 8u);
    EXPECT_EQ(std::get<float>(movie.args[2]), 0.5f);
    EXPECT_EQ(std::get<int32_t>(movie.args[6]), 2);
    EXPECT_EQ(calls[9].returnType, HostType::Long);
}

// A long day of play: photos of 3 MB and crash texts of 3 MB among many small calls. The host's
// record and the bridge's history keep the last calls only, and none of their payloads.
TEST_F(BridgeTest, TheRecordsOfALongDayAreBoundedAndHoldNoPayloads) {
    // 3 << 20 is 3145728 bytes, the count that the shortened texts must still report below.
    const std::vector<uint8_t> png(3 << 20, 0x89);
    const std::string crash(3 << 20, 'e');
    {
        JavaObject bridge = Instance(kNativeBridge);
        for (int i = 0; i < 20; ++i) {
            bridge.Call("saveImageToCameraRoll", png, "Vumo Tiko");
            bridge.Call("SendDetailsToCrashLytics", crash);
        }
        // Exactly kKeptCalls small calls push all the large ones before them out of the host's
        // record. The two large calls and the release that follow displace three of these, so the
        // record ends with crash text, image and release, and still begins with a ToggleSettings.
        for (size_t i = 0; i < BasicHost::kKeptCalls; ++i)
            bridge.Call("ToggleSettings", i % 2 == 0);
        bridge.Call("SendDetailsToCrashLytics", crash);
        bridge.Call("saveImageToCameraRoll", png, "Vumo Tiko");
    }
    std::vector<HostCall> calls = host->calls();
    std::vector<std::string> lines = host->CallLines();
    std::vector<std::string> history = AndroidBridge::History();
    EXPECT_EQ(calls.size(), BasicHost::kKeptCalls);
    EXPECT_EQ(lines.size(), BasicHost::kKeptCalls);
    EXPECT_EQ(history.size(), AndroidBridge::kHistoryLength);
    size_t kept = 0;
    for (const HostCall& c : calls)
        for (const HostValue& a : c.args) {
            // Capacity is counted instead of size, because a text cut short in place could still
            // hold its whole buffer.
            if (auto* b = std::get_if<std::vector<uint8_t>>(&a)) kept += b->capacity();
            if (auto* t = std::get_if<std::string>(&a)) kept += t->capacity();
        }
    for (const std::string& l : lines) kept += l.capacity();
    for (const std::string& l : history) kept += l.capacity();
    // The limit of 1 MiB is below one single payload of 3 MiB, so even one kept whole would fail.
    EXPECT_LT(kept, size_t{1} << 20);
    // The newest calls are there (before the handle's release), each still telling what it
    // carried.
    EXPECT_EQ(lines.back(), "release com.vumokesh.NativeBridge#2");
    EXPECT_EQ(lines[lines.size() - 2],
              "com.vumokesh.NativeBridge#2.saveImageToCameraRoll(bytes[3145728], \"Vumo Tiko\")");
    EXPECT_EQ(history.back(), lines.back());
    // Third from the end is the crash text, before the image and the release.
    const std::string& text = history[history.size() - 3];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind("com.vumokesh.NativeBridge#2.SendDetailsToCrashLytics(\"eee", 0), 0u);
    EXPECT_NE(text.find("\u2026\" (3145728 bytes))"), std::string::npos) << text;
    EXPECT_LT(text.size(), 300u);
    // The typed argument is cut as well, to kKeptText characters, not only the line made from it.
    EXPECT_EQ(std::get<std::string>(calls[calls.size() - 3].args[0]).size(), BasicHost::kKeptText);
    EXPECT_EQ(calls.front().name, "ToggleSettings");
}

// Goes through the ways a call can fail, expecting a HostException each time and no handle left
// behind by a failed call. The null answers in between are the contrast: they are valid results
// and do not throw.
TEST_F(BridgeTest, FailuresPassToTheCallerAndHandlesAreStillReleased) {
    host->SetFailure(kNativeBridge, "GetRemoteConfigs",
                     "java.lang.IllegalStateException: not ready");
    try {
        JavaObject bridge = Instance(kNativeBridge);
        // The exception unwinds bridge before the handler runs, so its release is already recorded
        // when the live handles are counted.
        bridge.Call<std::string>("GetRemoteConfigs");
        FAIL() << "no exception";
    } catch (const HostException& e) {
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: not ready");
    }
    EXPECT_EQ(host->LiveHandles(), 0u);

    // Reading INSTANCE fails: the class handle goes all the same.
    host->SetFailure("com.vumokesh.plugin.AdjustHelper", "INSTANCE",
                     "java.lang.NoSuchFieldError: INSTANCE");
    EXPECT_THROW(Instance("com.vumokesh.plugin.AdjustHelper"), HostException);
    // Number 3, since the first Instance call used 1 for the class and 2 for the object; the
    // failed read took no number of its own.
    EXPECT_EQ(host->CallLines().back(), "release com.vumokesh.plugin.AdjustHelper#3");
    EXPECT_EQ(host->LiveHandles(), 0u);

    host->SetMissingClass("com.vumokesh.Missing");
    EXPECT_THROW(JavaClass("com.vumokesh.Missing"), HostException);

    // An answer of the wrong type is a failure too.
    host->SetAnswer(kDeviceInfo, "getAppVersionCode", std::string("12"));
    JavaClass info(kDeviceInfo);
    // The text "12" is not parsed into a number, although it would make one.
    EXPECT_THROW(info.CallStatic<int>("getAppVersionCode"), HostException);

    // A null text answer is "none" where the caller asks for an optional.
    host->SetAnswer(kDeviceInfo, "getAppStoreName", std::monostate{});
    // The same null answer reads as nullopt or as an empty string, depending only on the type the
    // caller asks for.
    EXPECT_EQ(info.CallStatic<std::optional<std::string>>("getAppStoreName"), std::nullopt);
    EXPECT_EQ(info.CallStatic<std::string>("getAppStoreName"), "");

    // Released handles take no more calls.
    JavaObject bridge = Instance(kNativeBridge);
    bridge.Dispose();
    EXPECT_THROW(bridge.Call("ToggleSettings", false), HostException);

    AndroidBridge::SetHost(nullptr);
    // With no host installed, even taking a class handle throws.
    EXPECT_THROW(JavaClass("com.vumokesh.Logging"), HostException);
    // The failures reached the caller as exceptions only; none was also logged as a warning or
    // error.
    EXPECT_TRUE(problems.empty());
}

// Takes the host's messages as the host-services controller does.
class Receiver : public Behaviour {
    ENGINE_MESSAGES()
  public:
    // Keeps the frame number and the count of updates so far along with the text, which lets a
    // test tell whether delivery came before or after that frame's Update.
    void OnSettingsTap(std::string text) { received.push_back({text, Time::frameCount, updates}); }
    void Update() override { ++updates; }

    struct Got {
        std::string text;
        int frame;
        int updatesBefore;
    };
    std::vector<Got> received;
    int updates = 0;
};
ENGINE_MESSAGE_TABLE(Receiver, Behaviour, {"OnSettingsTap", &Receiver::OnSettingsTap})

// Stands for host code answering a call made during a frame.
class Caller : public Behaviour {
  public:
    void Update() override {
        // Sends once, from inside the Update of frame 2, so a delivery within the same frame would
        // show up.
        if (Time::frameCount == 2)
            AndroidBridge::SendToObject("VumoOrvix", "OnSettingsTap", "{\"tap\":1}");
    }
};

// Follows one message through the queue: Caller sends it in frame 2, nothing has arrived when that
// frame ends, and frame 3 delivers it with the receiver's update count still at 2. The same holds
// for a message from another thread, and undeliverable ones end up in the log.
TEST_F(BridgeTest, HostMessagesReachTheirObjectAtTheStartOfTheNextFrame) {
    auto* go = GameObject::Create("VumoOrvix");
    auto* receiver = go->AddComponent<Receiver>();
    GameObject::Create("Caller")->AddComponent<Caller>();
    Frames(2);
    EXPECT_TRUE(receiver->received.empty());
    Frames(1);
    ASSERT_EQ(receiver->received.size(), 1u);
    EXPECT_EQ(receiver->received[0].text, "{\"tap\":1}");
    EXPECT_EQ(receiver->received[0].frame, 3);
    EXPECT_EQ(receiver->received[0].updatesBefore, 2);  // before this frame's Update

    // From another thread, between frames.
    std::thread host([] { AndroidBridge::SendToObject("VumoOrvix", "OnSettingsTap", "second"); });
    host.join();
    EXPECT_EQ(receiver->received.size(), 1u);
    Frames(1);
    ASSERT_EQ(receiver->received.size(), 2u);
    EXPECT_EQ(receiver->received[1].text, "second");
    EXPECT_TRUE(problems.empty());

    // No such object, or no such handler: logged, nothing else happens.
    AndroidBridge::SendToObject("VumoCameraNative", "DidSaveImageToCameraRollCallback", "{}");
    AndroidBridge::SendToObject("VumoOrvix", "OnPromoTap", "");
    Frames(1);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("VumoCameraNative"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("OnPromoTap"), std::string::npos) << problems[1];
    EXPECT_EQ(receiver->received.size(), 2u);
}

}  // namespace
