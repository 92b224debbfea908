/*
 * Turns drag events into movement of a draggable panel by casting the finger's screen position
 * onto a plane through the panel. Awake finds the camera, the panel and the audio source. A drag
 * then runs from Started, which marks the panel pressed and remembers the touched point, through
 * Updated, which moves it by the distance between successive hits, to DragEnded, which clears the
 * mark. The state of a drag lives in the panel's own fields, not here.
 */
#include "src/shared/TFScrollView.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"

namespace tiko {

using engine::Vector3;
using Phase = engine::ContinuousGesturePhase;

ENGINE_MESSAGE_TABLE(TFScrollView, engine::Behaviour, {"Drag", &TFScrollView::Drag},
                     {"DragEnded", &TFScrollView::DragEnded})

namespace {

// How much of a drag step the momentum takes in, as the toolkit's own drags do.
constexpr float kMomentumShare = 0.01f;
constexpr float kMomentumBlend = 0.67f;

}  // namespace

void TFScrollView::Awake() {
    if (engine::GameObject* cam = engine::GameObject::Find("Camera"))
        uiCamera = cam->GetComponent<engine::Camera>();
    // A panel set by the scene is kept. Otherwise the search stops at the first child with a
    // matching name, even if it holds no draggable panel, and then the error is logged.
    if (!draggablePanel) {
        for (engine::Transform* child : transform()->children()) {
            if (std::string_view(child->gameObject()->name()).find("Draggable") ==
                std::string_view::npos)
                continue;
            draggablePanel = child->gameObject()->GetComponent<engine::UIDraggablePanel>();
            break;
        }
        if (!draggablePanel) engine::Log::Error("Error! There is no draggable panel");
    }
    if (draggablePanel) {
        panelTrans = draggablePanel->transform();
        // A provisional plane through the world origin; the start of a drag moves it to the
        // touched point.
        FaceDragPlaneThrough(Vector3(0, 0, 0));
    }
    if (engine::GameObject* pitch = engine::GameObject::Find("PitchEffectAudioSource"))
        audioSource = pitch->GetComponent<engine::AudioSource>();
}

void TFScrollView::FaceDragPlaneThrough(const Vector3& point) {
    // The normal turns with the panel, so a tilted panel is dragged within its own plane.
    draggablePanel->dragPlane = engine::Plane(panelTrans->rotation() * engine::Vec3::back, point);
}

bool TFScrollView::HitDragPlane(const engine::Vector2& screenPoint, Vector3& hit) const {
    if (!uiCamera) return false;
    engine::Ray ray = uiCamera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    float enter = 0.0f;
    if (!draggablePanel->dragPlane.Raycast(ray, enter)) return false;
    hit = ray.GetPoint(enter);
    return true;
}

void TFScrollView::Drag(const TFDragEvent& dragEvent) {
    engine::UIDraggablePanel* panel = draggablePanel.get();
    if (!panel || !panelTrans) return;
    const engine::DragGesture& g = dragEvent.gesture;

    if (g.phase == Phase::Started) {
        PlaySwipeSound();
        panel->calculatedBounds = false;
        // Leaving before pressed is set is what makes the Updated steps of this drag do nothing.
        if (!panel->shouldMove()) return;
        panel->pressed = true;
        panel->momentum = Vector3(0, 0, 0);
        panel->scroll = 0.0f;
        panel->StopSpring();
        Vector3 hit;
        if (HitDragPlane(g.position, hit)) panel->lastPos = hit;
        // Later hits are measured on a plane through the touched point. If the ray missed, lastPos
        // still holds its earlier value and the plane goes through that.
        FaceDragPlaneThrough(panel->lastPos);
    } else if (g.phase == Phase::Updated) {
        // A tray too short to scroll was never pressed and stays where it is.
        if (!panel->pressed) return;
        Vector3 hit;
        if (!HitDragPlane(g.position, hit)) return;
        Vector3 offset = hit - panel->lastPos;
        // Stored before the scaling below, so the next step is measured from the finger and not
        // from where the panel went.
        panel->lastPos = hit;
        if (offset.x != 0.0f || offset.y != 0.0f) {
            // Only along the axes the panel scrolls.
            offset = panelTrans->InverseTransformDirection(offset);
            offset *= panel->scale;
            offset = panelTrans->TransformDirection(offset);
        }
        // The two factors multiply: with a momentumAmount of 35, an offset of 10 pushes by 3.5,
        // and the blend adds 0.67 of that, about 2.35.
        const Vector3 pushed = panel->momentum + offset * (panel->momentumAmount * kMomentumShare);
        panel->momentum = engine::Vec3::Lerp(panel->momentum, pushed, kMomentumBlend);
        panel->MoveAbsolute(offset);
    } else if (g.phase == Phase::Ended) {
        DragEnded();
    }
}

void TFScrollView::DragEnded() {
    engine::UIDraggablePanel* panel = draggablePanel.get();
    if (!panel) return;
    panel->calculatedBounds = false;
    // Let go, the toolkit carries the panel on with its momentum and springs it back.
    if (panel->shouldMove()) panel->pressed = false;
}

void TFScrollView::PlaySwipeSound() {
    if (!audioSource || swipeClips.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(swipeClips.size()));
    // A null clip leaves this scroll silent; no other is picked.
    if (swipeClips[static_cast<size_t>(pick)])
        audioSource->PlayOneShot(swipeClips[static_cast<size_t>(pick)]);
}

}  // namespace tiko
