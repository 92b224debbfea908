#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/UIDraggablePanel.h"
#include "src/shared/TFDragEvent.h"

namespace tiko {

// Scrolls a tray with the finger. The gesture router delivers the drags that land on the tray;
// they move the GUI's draggable panel inside it (the first child whose name holds "Draggable"),
// which glides on with the momentum the drag gave it and springs back inside its bounds once let
// go. Every scroll starts with a swipe sound.
class TFScrollView : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<std::shared_ptr<engine::AudioClip>> swipeClips;
    engine::Ref<engine::UIDraggablePanel> draggablePanel;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Transform> panelTrans;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;

    // "Drag": Started presses the panel under the finger, Updated moves it, Ended lets it go.
    void Drag(const TFDragEvent& dragEvent);
    void DragEnded();
    void PlaySwipeSound();

  private:
    // Where the ray through a screen point meets the panel's drag plane.
    bool HitDragPlane(const engine::Vector2& screenPoint, engine::Vector3& hit) const;
    void FaceDragPlaneThrough(const engine::Vector3& point);
};

}  // namespace tiko
