#pragma once

#include <stdexcept>

namespace engine {

// A JSON text that cannot be read, or a value of the wrong shape for the record being built.
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
