#pragma once

#include <string>

namespace vumo::platform {

// A custom key and value of a product configuration.
struct VumoKVP {
    std::string Key;
    std::string Value;
};

}  // namespace vumo::platform
