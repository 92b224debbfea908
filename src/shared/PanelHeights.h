#pragma once

namespace tiko {

// Where the editor's panels stand, in GUI units from the screen's middle (2048 to the screen's
// height): "In" while a body part is zoomed in and its menus show, "Out" parked below the
// screen. The scene builds the panels at their "Out" places and the controller moves them
// between the two (raising the "In" places above a notch).
struct PanelHeights {
    static constexpr int kMenuPanelIn = -790;
    static constexpr int kMenuPanelOut = -1650;
    static constexpr int kButtonPanelIn = -790;
    static constexpr int kButtonPanelOut = -1020;
    static constexpr int kBackdropIn = -1034;
    static constexpr int kBackdropOut = -1830;
    // The edit-character buttons' bottom bar: up while the whole character shows, down while
    // a body part is zoomed in.
    static constexpr float kBottomBarUp = -30.0f;
    static constexpr float kBottomBarDown = -530.0f;
};

}  // namespace tiko
