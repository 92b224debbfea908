#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class UIScreenOverlay;
class UISprite;
}  // namespace engine

namespace vumo::orvix {

// One full-screen rectangle of a single colour at a GUI depth (lower depths in front, as GUI
// depths go), drawn on an overlay.
class FullscreenOverlay : public engine::Behaviour {
  public:
    engine::Color color = engine::Color::white();
    int depth = 0;

    // Draws on that overlay from now on, covering the whole screen.
    void DrawOn(engine::UIScreenOverlay* overlay);
    void LateUpdate() override;
    void OnDestroy() override;
    // Widget depth for a GUI depth: GUI depths count towards the viewer, widget depths away.
    static int WidgetDepth(int guiDepth) { return 1000 - guiDepth * 10; }

  private:
    engine::Ref<engine::UISprite> rect_;
};

}  // namespace vumo::orvix
