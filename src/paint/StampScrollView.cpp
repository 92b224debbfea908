/*
 * Puts one step in front of the base tray's drag: the event that starts a gesture also shuts an
 * open colour wheel and plays a clip.
 */
#include "src/paint/StampScrollView.h"

#include "engine/core/GameObject.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/editor/UserInteraction.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(StampScrollView, TFScrollView, {"Drag", &StampScrollView::Drag})

void StampScrollView::Drag(const TFDragEvent& dragEvent) {
    if (dragEvent.gesture.phase == engine::ContinuousGesturePhase::Started &&
        ColorSelectWheelMain::isOpen) {
        ColorSelectWheelMain::Close();
        if (engine::GameObject* ui = engine::GameObject::Find("UI"))
            if (auto* controller = ui->GetComponent<UserInteraction>())
                controller->PlayClip(controller->palettebCloseClip);
    }
    // Runs for each phase, so the drag that closed the wheel scrolls the tray too.
    TFScrollView::Drag(dragEvent);
}

}  // namespace tiko
