#pragma once

#include <cstdint>

namespace vumo::orvix {

// Where the cross-promotion service's load stands: not asked yet, under way, answered, failed.
enum class ServiceState : int32_t { Unknown = 0, Loading = 1, Complete = 2, Error = 3 };

}  // namespace vumo::orvix
