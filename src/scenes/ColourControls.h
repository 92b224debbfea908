#pragma once

#include <memory>

#include "engine/math/Color.h"

namespace engine {
class Transform;
class UIAtlas;
}  // namespace engine

namespace tiko {

// The editor scene's colour controls: the paint menu's strip of colours and the colour wheel
// beside the stamp menu, with the objects, names, pictures and colours their components look up,
// laid out for the screen the scene is built on. Both show the same 60 colours.
class ColourControls {
  public:
    static constexpr int kArms = 20;

    // The colour of button `button` (1 to 3, light to deep) on arm `arm` (0 to 19).
    static engine::Color ButtonColour(int arm, int button);

    // Fills the picker's tray ("Panel_DraggableColorPicker") and its menu panel
    // ("Panel_ColorPicker"), which then scrolls the tray and keeps the selection.
    static void BuildColorPicker(engine::Transform* menuPanel, engine::Transform* tray,
                                 const std::shared_ptr<engine::UIAtlas>& atlas);
    // "Panel_ColorWheel" under "UI": the pivot button and the 20 folded arms.
    static void BuildColorWheel(engine::Transform* ui,
                                const std::shared_ptr<engine::UIAtlas>& atlas);
};

}  // namespace tiko
