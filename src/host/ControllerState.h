#pragma once

#include <cstdint>

namespace vumo::orvix {

// Where the host-services controller is: before start-up, starting, started, showing the tiles
// (with or without the cross-promotion one) or hiding them.
enum class ControllerState : int32_t {
    Unknown = 0,
    Starting = 1,
    Started = 2,
    Visible = 3,
    SansPromoVisible = 4,
    Hidden = 5,
};

}  // namespace vumo::orvix
