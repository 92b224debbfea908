/*
 * Passes drags on the tray to TFScrollView; the event that starts a drag first closes an open
 * colour wheel, with its closing sound when an EditorLink is found.
 */
#include "src/paint/StampScrollView.h"

#include "engine/core/GameObject.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/shared/EditorLink.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(StampScrollView, TFScrollView, {"Drag", &StampScrollView::Drag})

void StampScrollView::Drag(const TFDragEvent& dragEvent) {
    if (dragEvent.gesture.phase == engine::ContinuousGesturePhase::Started &&
        ColorSelectWheelMain::isOpen) {
        ColorSelectWheelMain::Close();
        if (EditorLink* userInteraction = EditorLink::Find())
            userInteraction->PlaySound(EditorLink::Sound::PaletteClose);
    }
    TFScrollView::Drag(dragEvent);
}

}  // namespace tiko
