/*
 * Scrolls a draggable panel from drag messages by casting the finger's screen point onto a plane
 * in the panel's face and moving the panel by the difference between successive hits. The drag's
 * state, such as the last hit, the plane and the momentum, lives on the panel itself. A Started
 * phase has to come before Updated ones, since it sets the point from which the first offset is
 * measured.
 */
#include "src/editor/TFScrollView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Plane.h"

namespace tiko {

using engine::Vector3;

ENGINE_MESSAGE_TABLE(TFScrollView, Behaviour, {"Drag", &TFScrollView::Drag},
                     {"DragEnded", &TFScrollView::DragEnded},
                     {"PlaySwipeSound", &TFScrollView::PlaySwipeSound})

void TFScrollView::Awake() {
    if (engine::GameObject* cam = engine::GameObject::Find("Camera"))
        uiCamera = cam->GetComponent<engine::Camera>();
    // A panel set beforehand wins; otherwise the first direct child with "Draggable" in its name
    // decides, and the search stops there even if that child lacks the component.
    if (!draggablePanel) {
        for (engine::Transform* child : transform()->children())
            if (child->gameObject()->name().find("Draggable") != std::string::npos) {
                draggablePanel = child->gameObject()->GetComponent<engine::UIDraggablePanel>();
                break;
            }
        if (!draggablePanel) engine::Log::Error("Error! There is no draggable panel");
    }
    if (draggablePanel) {
        // Must be set before PlaneNormal is called, which otherwise falls back to the unrotated
        // back vector.
        panelTrans = draggablePanel->transform();
        draggablePanel->dragPlane = engine::Plane(PlaneNormal(), Vector3(0, 0, 0));
    }
    if (engine::GameObject* pitch = engine::GameObject::Find("PitchEffectAudioSource"))
        audioSource = pitch->GetComponent<engine::AudioSource>();
}

Vector3 TFScrollView::PlaneNormal() const {
    return panelTrans ? panelTrans->rotation() * engine::Vec3::back : engine::Vec3::back;
}

bool TFScrollView::CastOnPlane(engine::Vector2 screen, Vector3& point) const {
    if (!uiCamera || !draggablePanel) return false;
    engine::Ray ray = uiCamera->ScreenPointToRay({screen.x, screen.y, 0});
    float enter = 0;
    // On a miss `point` stays untouched, so callers must check the result.
    if (!draggablePanel->dragPlane.Raycast(ray, enter)) return false;
    point = ray.GetPoint(enter);
    return true;
}

void TFScrollView::PlaySwipeSound() {
    if (!audioSource || swipeClips.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(swipeClips.size()));
    audioSource->PlayOneShot(swipeClips[static_cast<size_t>(pick)]);
}

void TFScrollView::Drag(const TFDragEvent& e) {
    engine::UIDraggablePanel* panel = draggablePanel.get();
    using Phase = engine::ContinuousGesturePhase;
    switch (e.gesture.phase) {
        case Phase::Started: {
            // Comes before the panel checks, so the swipe is heard even when nothing can scroll.
            PlaySwipeSound();
            if (!panel) return;
            panel->calculatedBounds = false;
            if (!panel->shouldMove()) return;
            panel->pressed = true;
            panel->momentum = Vector3(0, 0, 0);
            panel->scroll = 0;
            panel->StopSpring();
            Vector3 hit;
            if (CastOnPlane(e.gesture.position, hit)) panel->lastPos = hit;
            // The cast above still used the previous plane; the new one passes through the grabbed
            // point with the panel's present rotation.
            panel->dragPlane = engine::Plane(PlaneNormal(), panel->lastPos);
            break;
        }
        case Phase::Updated: {
            if (!panel) return;
            Vector3 hit;
            if (!CastOnPlane(e.gesture.position, hit)) return;
            Vector3 offset = hit - panel->lastPos;
            panel->lastPos = hit;
            // A resting finger returns here and leaves the momentum as it was.
            if (offset.x == 0 && offset.y == 0 && offset.z == 0) return;
            // Only along the axes the panel scrolls.
            Vector3 local = panelTrans->InverseTransformDirection(offset) * panel->scale;
            offset = panelTrans->TransformDirection(local);
            const Vector3 pushed = panel->momentum + offset * (panel->momentumAmount * 0.01f);
            // Adds 67% of the push: with momentumAmount 35, an offset of 10 pushes by 3.5 and adds
            // 2.345.
            panel->momentum = panel->momentum + (pushed - panel->momentum) * 0.67f;
            panel->MoveAbsolute(offset);
            break;
        }
        case Phase::Ended:
            DragEnded();
            break;
        default:
            break;
    }
}

// Reached both as a message and from the Ended phase; a second call just clears the same flags
// again.
void TFScrollView::DragEnded() {
    engine::UIDraggablePanel* panel = draggablePanel.get();
    if (!panel) return;
    panel->calculatedBounds = false;
    if (panel->shouldMove()) panel->pressed = false;
}

}  // namespace tiko
