#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/UIDraggablePanel.h"
#include "src/shared/TFDragEvent.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace tiko {

// A tray that scrolls under the finger: the router's "Drag" messages move the GUI toolkit's
// draggable panel inside it, with the toolkit's momentum and spring after the finger lifts, and
// a swipe sound when a scroll starts.
class TFScrollView : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<std::shared_ptr<engine::AudioClip>> swipeClips;
    engine::Ref<engine::UIDraggablePanel> draggablePanel;
    engine::Ref<engine::Camera> uiCamera;
    engine::Transform* panelTrans = nullptr;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    virtual void Drag(const TFDragEvent& e);
    void DragEnded();
    void PlaySwipeSound();

  private:
    engine::Vector3 PlaneNormal() const;
    bool CastOnPlane(engine::Vector2 screen, engine::Vector3& point) const;
};

}  // namespace tiko
