/*
 * Names the kinds of network connection with fixed 32-bit values.
 */
#pragma once

#include <cstdint>

namespace vumo::orvix {

enum class ConnectivityType : int32_t { WIFI = 0, DATA = 1, NONE = 2 };

}  // namespace vumo::orvix
