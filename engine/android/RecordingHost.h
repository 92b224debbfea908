#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/android/BasicHost.h"

namespace engine {

// The host of tests: records every call and answers what the test told it to, by class and
// method or field name ("com.vumokesh.plugin.AndroidDeviceInfo", "getOSVersion"). A class
// marked missing fails FindClass; a failure set for a name throws HostException when called.
class RecordingHost : public BasicHost {
  public:
    using Responder = std::function<HostValue(const HostCall& call)>;

    void SetAnswer(const std::string& className, const std::string& name, HostValue value);
    void SetResponder(const std::string& className, const std::string& name, Responder responder);
    void SetFailure(const std::string& className, const std::string& name, std::string message);
    void SetMissingClass(const std::string& className);

    // Makes a host object for an answer (an object-valued result).
    HostObject MakeObject(const std::string& className) { return NewObject(className); }

  protected:
    bool HasClass(const std::string& className) const override;
    HostValue Answer(const HostCall& call) override;

  private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, Responder> responders_;
    std::map<Key, std::string> failures_;
    std::set<std::string> missing_;
};

}  // namespace engine
