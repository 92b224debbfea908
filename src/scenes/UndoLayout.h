#pragma once

#include <memory>

namespace engine {
class Transform;
class UIAtlas;
}  // namespace engine

namespace tiko {

// The undo and redo buttons of the zoomed views, in the top right corner (the back button has
// the top left, the trays and tabs the bottom, the colour wheel the left side), undo left of
// redo, and "Panel_Undo" holding the history and the buttons' component. Each button is at least
// kMinButtonMillimetres across on the screen's dpi, and never smaller than the corner buttons.
class UndoLayout {
  public:
    static constexpr float kMinButtonMillimetres = 9.5f;

    // `ui` holds the GUI; `guiPanel` the atlas with "Button_Undo" and "Button_Redo".
    static void Build(engine::Transform* ui, std::shared_ptr<engine::UIAtlas> guiPanel,
                      float cornerButton, float cornerInset);
    // The size in GUI units of a button kMinButtonMillimetres wide on this screen.
    static float MinButtonGui();
};

}  // namespace tiko
