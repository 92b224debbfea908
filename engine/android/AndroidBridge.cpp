/*
 * Carries calls from the game to the installed host, and messages from the host back to scene
 * objects. Calls run straight through Invoke on the caller's thread, while messages wait in a
 * queue until DeliverMessages runs in the frame's Input phase. Only that queue is guarded by the
 * mutex; the host pointer and the history are not.
 */
#include "engine/android/AndroidBridge.h"

#include <deque>
#include <mutex>

#include "engine/android/HostException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

struct Message {
    std::string object, method, text;
};

struct State {
    std::shared_ptr<AndroidHost> host;
    std::deque<std::string> history;
    std::mutex messagesMutex;
    std::vector<Message> messages;
    bool pumpInstalled = false;
};

State& S() {
    // Built on first use, so code running during static initialization can already reach it.
    static State s;
    return s;
}

}  // namespace

void AndroidBridge::SetHost(std::shared_ptr<AndroidHost> host) {
    S().host = std::move(host);
    InstallMessagePump();
}

std::shared_ptr<AndroidHost> AndroidBridge::host() {
    return S().host;
}

HostValue AndroidBridge::Invoke(const HostCall& call) {
    State& s = S();
    // Recorded before the host is looked at, so calls that fail are in the history too.
    s.history.push_back(call.ToString(kHistoryText));
    if (s.history.size() > kHistoryLength) s.history.pop_front();
    if (!s.host)
        throw HostException("No Android host is installed: " + call.ToString(kHistoryText));
    return s.host->Invoke(call);
}

std::vector<std::string> AndroidBridge::History() {
    return {S().history.begin(), S().history.end()};
}
void AndroidBridge::ClearHistory() {
    S().history.clear();
}

void AndroidBridge::SendToObject(std::string objectName, std::string method, std::string message) {
    State& s = S();
    std::lock_guard lock(s.messagesMutex);
    s.messages.push_back({std::move(objectName), std::move(method), std::move(message)});
}

void AndroidBridge::DeliverMessages() {
    State& s = S();
    std::vector<Message> due;
    {
        std::lock_guard lock(s.messagesMutex);
        // Swapping empties the queue and frees the lock before any handler runs. A handler that
        // calls SendToObject would otherwise lock the same mutex again and hang.
        due.swap(s.messages);
    }
    // Messages sent while these are delivered wait for the next frame.
    for (auto& m : due) {
        GameObject* target = GameObject::Find(m.object);
        // A missing target costs only its own message; the rest are still delivered.
        if (!target) {
            Log::Warning(Format("SendMessage: object {} not found!", m.object));
            continue;
        }
        target->SendMessage(m.method, MessageArg(std::move(m.text)),
                            SendMessageOptions::RequireReceiver);
    }
}

void AndroidBridge::InstallMessagePump() {
    State& s = S();
    if (s.pumpInstalled) return;
    s.pumpInstalled = true;
    // A static reset drops queued messages and the call history, but leaves the host and the pump
    // installed.
    RegisterStaticReset(&s.messages, [] {
        ClearMessages();
        ClearHistory();
    });
    PlayerLoop::AddHook(FramePhase::Input, &AndroidBridge::DeliverMessages, -50);
}

void AndroidBridge::ClearMessages() {
    State& s = S();
    std::lock_guard lock(s.messagesMutex);
    s.messages.clear();
}

}  // namespace engine
