#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/android/AndroidHost.h"

namespace engine {

// A host without a Java machine: it hands out handles, refuses calls on released ones, keeps a
// record of the calls it received, and leaves the answers to Answer. Stand-in hosts build on it.
// The record is bounded and holds no payloads: the last kKeptCalls calls, byte arrays emptied
// and texts cut at kKeptText bytes, so a game that saves photos and reports crashes all day
// keeps a few hundred kilobytes of it.
class BasicHost : public AndroidHost {
  public:
    static constexpr size_t kKeptCalls = 1000;
    static constexpr size_t kKeptText = 2048;

    HostValue Invoke(const HostCall& call) override;

    // The calls received, oldest first, releases included (HostCall::WithoutPayloads).
    std::vector<HostCall> calls() const;
    // The same, one line each, written before the payloads went (a picture's size shows).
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
    struct Record {
        HostCall call;
        std::string line;
    };
    mutable std::mutex mutex_;
    std::deque<Record> calls_;
    std::set<int64_t> live_;
    int64_t nextHandle_ = 1;
};

}  // namespace engine
