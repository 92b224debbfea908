/*
 * Keeps scripted answers and failures by class and name, and consults them when a call is to be
 * answered. Fixed answers are stored as responders too, so the last SetAnswer or SetResponder for
 * a name replaces the one before.
 */
#include "engine/android/RecordingHost.h"

#include "engine/android/HostException.h"

namespace engine {

void RecordingHost::SetAnswer(const std::string& className, const std::string& name,
                              HostValue value) {
    // The lambda holds its own copy, so each matching call gets the same value.
    responders_[{className, name}] = [value](const HostCall&) { return value; };
}

void RecordingHost::SetResponder(const std::string& className, const std::string& name,
                                 Responder responder) {
    responders_[{className, name}] = std::move(responder);
}

void RecordingHost::SetFailure(const std::string& className, const std::string& name,
                               std::string message) {
    failures_[{className, name}] = std::move(message);
}

void RecordingHost::SetMissingClass(const std::string& className) {
    missing_.insert(className);
}

bool RecordingHost::HasClass(const std::string& className) const {
    return missing_.count(className) == 0;
}

HostValue RecordingHost::Answer(const HostCall& call) {
    Key key{call.className, call.name};
    // Failures come first: a name with both a failure and an answer throws. Names with neither get
    // the base class's answer.
    if (auto f = failures_.find(key); f != failures_.end()) throw HostException(f->second);
    if (auto r = responders_.find(key); r != responders_.end()) return r->second(call);
    return BasicHost::Answer(call);
}

}  // namespace engine
