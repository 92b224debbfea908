#pragma once

#include <cstdint>

namespace vumo::orvix {

// Which cross-promotion service to ask.
enum class ServiceMode : int32_t { Unknown = 0, Local = 1, Debug = 2, Release = 3 };

}  // namespace vumo::orvix
