#pragma once

#include <string>
#include <vector>

#include "engine/android/HostValue.h"

namespace engine {

// One request to the host, as the bridge sends it and a host records it.
struct HostCall {
    enum class Kind { FindClass, GetStatic, SetStatic, CallStatic, Get, Set, Call, Release };

    Kind kind = Kind::Call;
    std::string className;  // of the class, or of the object called
    int64_t handle = 0;     // the class or object (0 for FindClass)
    std::string name;       // method or field; empty for FindClass and Release
    std::vector<HostValue> args;
    HostType returnType = HostType::Void;

    // One line: "class com.x.Y", "com.x.Y.INSTANCE", "com.x.Y#2.ToggleSettings(true)",
    // "com.x.Y.getOSVersion()", "release com.x.Y#2". Static calls and fields name the class,
    // calls on objects the object. Texts longer than `maxText` are cut (ToText).
    std::string ToString(size_t maxText = std::string::npos) const;
    // A copy to keep: byte arrays emptied (a photo's PNG is no record's business) and texts cut
    // at `maxText` bytes.
    HostCall WithoutPayloads(size_t maxText) const;
};

}  // namespace engine
