#pragma once

#include <string>

#include "engine/android/JavaObject.h"

namespace engine {

// A handle to a class of the Android host, found by name ("com.vumokesh.NativeBridge"); its
// static fields and methods are reached with GetStatic and CallStatic. Throws HostException
// when the host has no such class.
class JavaClass : public JavaObject {
  public:
    explicit JavaClass(const std::string& className);
};

}  // namespace engine
