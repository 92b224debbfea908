#pragma once

#include <cstdint>

namespace vumo::orvix {

// The kind of network the device is on, as the host names it: Wi-Fi, mobile data or none.
enum class ConnectivityType : int32_t { WIFI = 0, DATA = 1, NONE = 2 };

}  // namespace vumo::orvix
