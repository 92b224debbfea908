#pragma once

#include "engine/android/HostCall.h"
#include "engine/android/HostValue.h"

namespace engine {

// The other side of the bridge: the Android host application, or a stand-in (the desktop's,
// or a recording one in tests). Every request arrives as one call record.
class AndroidHost {
  public:
    virtual ~AndroidHost() = default;
    // FindClass answers a HostObject of the class; GetStatic, Get, CallStatic and Call answer a
    // value of `call.returnType` (nothing for void); Set, SetStatic and Release answer nothing.
    // A failure throws HostException.
    virtual HostValue Invoke(const HostCall& call) = 0;
};

}  // namespace engine
