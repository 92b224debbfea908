#pragma once

#include <cstdint>
#include <string>

namespace vumo::platform {

// The type of a remote-config value, by the names the product-info settings use.
enum class VumoConfigType : int32_t { String = 0, Boolean = 1, Number = 2 };

// A remote-config value a product configuration declares, with its default.
struct VumoRemoteConfig {
    std::string Key;
    VumoConfigType Type = VumoConfigType::String;
    std::string DefaultValue;
};

}  // namespace vumo::platform
