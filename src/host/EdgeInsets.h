#pragma once

namespace vumo::orvix {

// Insets of the screen's safe area, in pixels.
struct EdgeInsets {
    float Top = 0, Left = 0, Bottom = 0, Right = 0;
};

}  // namespace vumo::orvix
