/*
 * Gives each host test a fresh engine with a recording host in place of Java, and the helpers to
 * act on it and read the result. SetUp resets the global state and then installs host, screen,
 * platform data and log listener; TearDown takes them away again. Messages go in through the
 * bridge and take effect as frames run, and the calls made in response come back as text without
 * handle numbers. NB and Track build the matching expected text.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/android/AndroidBridge.h"
#include "engine/android/RecordingHost.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/platform/PlatformAPI.h"

namespace tiko::test {

// The host services against the recording host: a clean process, a phone screen, the baked
// assets, an empty settings store and the platform data a test names.
class HostFixture : public ::testing::Test {
  protected:
    static constexpr const char* kNativeBridge = "com.vumokesh.NativeBridge";
    static constexpr const char* kDeviceInfo = "com.vumokesh.plugin.AndroidDeviceInfo";

    // Every tile, tracking on, analytics on, no cross-promotion service.
    static constexpr const char* kPlatform = R"({
        "Vendor": "GooglePlay", "SettingsEnabled": true, "ParentsEnabled": true,
        "PromoEnabled": true, "IsTrackingEnabled": true, "AnalyticsMode": "Debug",
        "ParentsURL": "https://example.org/for-parents/tiko",
        "Settings": [{"Key": "parents_enabled", "Type": "Toggle", "DefaultValue": "true"},
                     {"Key": "cross_promotion_enabled", "Type": "ToggleAlert", "DefaultValue": "true"}]})";

    // The reset comes first because the lines after it set global values that it would wipe.
    // Closing the preferences keeps one test's switches from reaching the next.
    void SetUp() override {
        engine::ResetStatics();
        engine::PlayerPrefs::Close();
        // Shared with the bridge, so the test can script answers and read calls on the same object
        // the code talks to.
        host = std::make_shared<engine::RecordingHost>();
        engine::AndroidBridge::SetHost(host);
        engine::InstallInputHooks();
        engine::Application::isPlaying = true;
        engine::Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";
        engine::AudioListener::volume = 1;
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(320);
        UsePlatform(kPlatform);
        engine::Log::SetConsoleOutput(false);
        // The callback captures this fixture, so it must be removed before the fixture is
        // destroyed.
        listener = engine::Log::AddListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Log)
                    lines.push_back(m);
                else
                    problems.push_back(m);
            });
    }
    // The listener goes first because it writes into members of this object. Statics are reset
    // while the host is still installed, so calls made during their destruction have somewhere to
    // go.
    void TearDown() override {
        engine::Log::RemoveListener(listener);
        engine::Log::SetConsoleOutput(true);
        engine::ResetStatics();
        engine::AndroidBridge::SetHost(nullptr);
        engine::Application::isPlaying = false;
        engine::Application::ClearQuitRequest();
        engine::PlayerPrefs::Close();
        engine::AudioListener::volume = 1;
    }

    // Replaces the platform data for the whole process; call it before the code under test reads
    // it.
    static void UsePlatform(const char* json) {
        vumo::platform::PlatformAPI::Instance().UseRuntimePlatformData(
            vumo::platform::PlatformData::FromJson(json));
    }

    // The calls into the host's plug-ins since the last clear, without handle numbers
    // ("com.vumokesh.NativeBridge.ToggleSettings(true)"); class look-ups, fields and releases
    // left out.
    std::vector<std::string> Calls() const {
        // Turns "NativeBridge#3.ToggleSettings(true)" into "NativeBridge.ToggleSettings(true)", so
        // expectations do not depend on how many handles came before. Arguments are covered too,
        // so "#12" inside one would vanish.
        static const std::regex kHandle("#[0-9]+");
        std::vector<std::string> out;
        for (const auto& c : host->calls()) {
            if (c.kind != engine::HostCall::Kind::Call &&
                c.kind != engine::HostCall::Kind::CallStatic)
                continue;
            out.push_back(std::regex_replace(c.ToString(), kHandle, ""));
        }
        return out;
    }
    // Only the calls of these methods.
    std::vector<std::string> CallsOf(std::initializer_list<const char*> methods) const {
        std::vector<std::string> out;
        for (const std::string& line : Calls())
            for (const char* m : methods)
                if (line.find(std::string(".") + m + "(") != std::string::npos) out.push_back(line);
        return out;
    }
    void ClearCalls() { host->ClearCalls(); }
    // Whether an ordinary log line holds this text.
    bool Has(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
    }
    // Adding a half rounds to the nearest frame, so 0.3 s gives 18 frames even if the product
    // falls just below 18.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // A message from the host to the controller, delivered at the next frame's start.
    static void Message(const std::string& method, const std::string& data = "") {
        // The message runs one frame, which tests that count frames must include.
        engine::AndroidBridge::SendToObject("VumoOrvix", method, data);
        Frames(1);
    }

    std::shared_ptr<engine::RecordingHost> host;
    std::vector<std::string> lines, problems;
    int listener = 0;
};

// Takes the whole call with its arguments, written as the host records it.
inline std::string NB(const std::string& call) {
    return std::string("com.vumokesh.NativeBridge.") + call;
}
// Takes the bare event name and does no escaping, so a name with quotes would not match the
// recorded text.
inline std::string Track(const std::string& name) {
    return "com.vumokesh.plugin.AnalyticsManager.trackEvent(\"" + name + "\")";
}

}  // namespace tiko::test
