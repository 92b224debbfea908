#pragma once

#include <stdexcept>

namespace engine {

// A call into the Android host that failed: no such class, method or field, a released
// handle, an answer of the wrong type, or an exception raised by the host. It passes to the
// caller, who decides whether the failure matters.
class HostException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
