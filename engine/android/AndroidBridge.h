#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidHost.h"
#include "engine/android/HostCall.h"

namespace engine {

// The one way into the Android host (through JavaClass and JavaObject) and back out of it
// (string messages to named scene objects).
class AndroidBridge {
  public:
    // The engine's player class; its static field "currentActivity" is the host's activity.
    static constexpr const char* kPlayerClass = "com.vumotiko.engine.Player";

    // Installs the host; also switches on the message pump. Null removes it: every call then
    // fails with HostException.
    static void SetHost(std::shared_ptr<AndroidHost> host);
    static std::shared_ptr<AndroidHost> host();
    // Sends a call to the host and records it; throws HostException when there is no host or
    // the host fails.
    static HostValue Invoke(const HostCall& call);
    // The last kHistoryLength calls, one line each with texts cut at kHistoryText bytes (for
    // the state dump): enough to see what the game asked, never its payloads.
    static constexpr size_t kHistoryLength = 256;
    static constexpr size_t kHistoryText = 200;
    static std::vector<std::string> History();
    static void ClearHistory();

    // From the host, on any thread: delivered at the start of the next frame as
    // SendMessage(method, std::string message) on the active object of that name.
    static void SendToObject(std::string objectName, std::string method, std::string message);
    // Delivers the messages that arrived before this frame (the frame hook).
    static void DeliverMessages();
    // Adds the frame hook that delivers messages; safe to call more than once.
    static void InstallMessagePump();
    // Drops undelivered messages (tests).
    static void ClearMessages();
};

}  // namespace engine
