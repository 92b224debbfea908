#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/android/AndroidHost.h"

namespace engine {

// A host without a Java machine: it hands out handles, refuses calls on released ones, keeps
// every call it received, and leaves the answers to Answer. Stand-in hosts build on it.
class BasicHost : public AndroidHost {
  public:
    HostValue Invoke(const HostCall& call) override;

    // Every call received, in order, releases included.
    std::vector<HostCall> calls() const;
    // The same, one line each (HostCall::ToString).
    std::vector<std::string> CallLines() const;
    void ClearCalls();
    // Handles handed out and not released yet.
    size_t LiveHandles() const;

  protected:
    // Whether a class of that name exists; FindClass of another throws.
    virtual bool HasClass(const std::string& className) const;
    // The answer to a call on a live handle. By default the type's default value, and for
    // objects a new object: of the class itself for "INSTANCE" and "getInstance", an activity
    // for "currentActivity", otherwise a plain object.
    virtual HostValue Answer(const HostCall& call);
    HostObject NewObject(const std::string& className);

  private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
    std::set<int64_t> live_;
    int64_t nextHandle_ = 1;
};

}  // namespace engine
