/*
 * Answers host calls by tracking which handles are live. Invoke records the call, then creates a
 * class object, releases a handle, or checks that the handle is live and passes the call to
 * Answer. NewObject issues the handles, and one mutex guards the records and the live set.
 */
#include "engine/android/BasicHost.h"

#include "engine/android/HostException.h"

namespace engine {

HostValue BasicHost::Invoke(const HostCall& call) {
    {
        // Recorded before any check, so refused calls appear as well. The lock ends with this
        // block because the cases below take the same mutex, which can't be locked twice by one
        // thread.
        Record record{call.WithoutPayloads(kKeptText), call.ToString(kKeptText)};
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(record));
        if (calls_.size() > kKeptCalls) calls_.pop_front();
    }
    switch (call.kind) {
        case HostCall::Kind::FindClass: {
            if (!HasClass(call.className))
                throw HostException("java.lang.ClassNotFoundException: " + call.className);
            // A class object takes a live handle like any other, so it counts in LiveHandles until
            // it is released.
            HostObject cls = NewObject(call.className);
            cls.isClass = true;
            return cls;
        }
        case HostCall::Kind::Release: {
            std::lock_guard lock(mutex_);
            // erase returns 0 for an unknown handle, so releasing the same one twice throws.
            if (!live_.erase(call.handle))
                throw HostException("Released a handle that is not live: " + call.ToString());
            return std::monostate{};
        }
        default: {
            // Only the lookup is locked: Answer may call NewObject, which locks the mutex itself.
            bool live;
            {
                std::lock_guard lock(mutex_);
                live = live_.count(call.handle) > 0;
            }
            if (!live) throw HostException("Call on a handle that is not live: " + call.ToString());
            return Answer(call);
        }
    }
}

bool BasicHost::HasClass(const std::string&) const {
    return true;
}

HostValue BasicHost::Answer(const HostCall& call) {
    if (call.returnType != HostType::Object) return DefaultValue(call.returnType);
    if (call.name == "INSTANCE" || call.name == "getInstance") return NewObject(call.className);
    if (call.name == "currentActivity") return NewObject("android.app.Activity");
    return NewObject("java.lang.Object");
}

HostObject BasicHost::NewObject(const std::string& className) {
    std::lock_guard lock(mutex_);
    // Handles count up from 1 and aren't reused, so a released one can't come to mean a newer
    // object.
    int64_t handle = nextHandle_++;
    live_.insert(handle);
    return HostObject{handle, className, false};
}

std::vector<HostCall> BasicHost::calls() const {
    std::lock_guard lock(mutex_);
    std::vector<HostCall> out;
    out.reserve(calls_.size());
    for (const Record& r : calls_) out.push_back(r.call);
    return out;
}

std::vector<std::string> BasicHost::CallLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (const Record& r : calls_) lines.push_back(r.line);
    return lines;
}

// Clears the record only; live handles stay valid and numbering goes on.
void BasicHost::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

size_t BasicHost::LiveHandles() const {
    std::lock_guard lock(mutex_);
    return live_.size();
}

}  // namespace engine
