#pragma once

#include <string>

#include "engine/android/HostCall.h"
#include "engine/android/HostException.h"
#include "engine/android/HostValue.h"

namespace desktop {

// One plug-in class of the Android host as the desktop does it: answers the calls on its
// class and on objects of it (static or not). A method it does not have throws HostException,
// as a missing Java method would.
class DesktopPlugin {
  public:
    virtual ~DesktopPlugin() = default;
    virtual engine::HostValue Answer(const engine::HostCall& call) = 0;

  protected:
    // Argument readers: the call's argument at `index`, of that type, or HostException.
    static std::string StringArg(const engine::HostCall& call, size_t index);
    static bool BoolArg(const engine::HostCall& call, size_t index);
    static int32_t IntArg(const engine::HostCall& call, size_t index);
    static float FloatArg(const engine::HostCall& call, size_t index);
    static double DoubleArg(const engine::HostCall& call, size_t index);
    [[noreturn]] static void NoSuchMethod(const engine::HostCall& call);
};

}  // namespace desktop
