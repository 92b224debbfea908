/*
 * Names the stages of a load; Complete and Error both end it.
 */
#pragma once

#include <cstdint>

namespace vumo::orvix {

enum class ServiceState : int32_t { Unknown = 0, Loading = 1, Complete = 2, Error = 3 };

}  // namespace vumo::orvix
