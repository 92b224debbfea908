/*
 * Keeps one rectangle stretched over the screen: DrawOn creates it, LateUpdate refreshes its
 * colour and size, and OnDestroy removes it.
 */
#include "src/host/FullscreenOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIScreenOverlay.h"
#include "engine/gui/UISprite.h"

namespace vumo::orvix {

namespace {
engine::Rect WholeScreen() {
    return engine::Rect(0, 0, static_cast<float>(engine::Screen::width()),
                        static_cast<float>(engine::Screen::height()));
}
}  // namespace

void FullscreenOverlay::DrawOn(engine::UIScreenOverlay* overlay) {
    if (!overlay) return;
    rect_ = overlay->AddRect("FullscreenOverlay", WholeScreen(), color, WidgetDepth(depth));
}

// Picks up a changed colour or screen size each frame; depth is read only in DrawOn, so changing
// it later leaves the rectangle where it is.
void FullscreenOverlay::LateUpdate() {
    if (!rect_) return;
    rect_->SetColor(color);
    engine::UIScreenOverlay::Place(rect_->gameObject(), WholeScreen());
}

void FullscreenOverlay::OnDestroy() {
    if (rect_) engine::Destroy(rect_->gameObject());
}

}  // namespace vumo::orvix
