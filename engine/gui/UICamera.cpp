/*
 * Finger states become press, drag and click messages here. Update() casts a ray when a finger
 * goes down and remembers the object hit in that finger's slot; later phases go to the remembered
 * object, wherever the finger has moved since. The finger being handled and the camera sit in
 * file-level variables, so a message handler can read them while it runs.
 */
#include "engine/gui/UICamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {
UITouchInfo current_;
Ref<Camera> currentCamera_;
}  // namespace

const UITouchInfo& UICamera::currentTouch() {
    return current_;
}
Camera* UICamera::currentCamera() {
    return currentCamera_.get();
}

void UICamera::ConfigureGuiCamera(Camera* camera, int layer) {
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height: 1024 here, so y runs from -1024 to 1024.
    camera->SetOrthographicSize(0.5f * kScreenHeight);
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(4000.0f);
    camera->SetCullingMask(1 << layer);
    camera->SetClearFlags(CameraClearFlags::Depth);
    camera->SetDepth(10.0f);
    camera->transform()->SetPosition({0, 0, -1000});
    camera->transform()->SetRotation(Quat::identity);
}

GameObject* UICamera::Raycast(const Vector2& screenPoint) const {
    auto* cam = GetComponent<Camera>();
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    RaycastHit hit;
    int mask = eventReceiverMask == -1 ? cam->cullingMask() : eventReceiverMask;
    if (!Physics::Raycast(ray, hit, rayLength, mask) || !hit.collider) return nullptr;
    return hit.collider->gameObject();
}

void UICamera::Update() {
    auto* cam = GetComponent<Camera>();
    if (!cam) return;
    currentCamera_ = cam;
    for (const Touch& t : Input::touches()) {
        // The finger id indexes fingers_, which has ten slots.
        if (t.fingerId < 0 || t.fingerId >= 10) continue;
        // Touches held by a view over the game reach no widget beneath it.
        bool allowed = (t.fingerId == 0 ? useMouse : useTouch) && !Input::touchesCaptured();
        Finger& f = fingers_[t.fingerId];
        current_ = {t.fingerId, t.position, t.deltaPosition, f.total, f.pressed.get()};
        if (t.phase == TouchPhase::Began) {
            f = {};
            f.id = t.fingerId;
            // The slot stays empty, so this touch sends nothing later either, even if input is
            // allowed again before it ends.
            if (!allowed) continue;
            GameObject* hit = Raycast(t.position);
            f.pressed = hit;
            current_.pressed = hit;
            if (hit) hit->SendMessage("OnPress", true, SendMessageOptions::DontRequireReceiver);
            continue;
        }
        GameObject* pressed = f.pressed.get();
        if (!pressed) continue;
        if (!allowed) {
            // Switched off while held: the press ends without a click.
            pressed->SendMessage("OnPress", false, SendMessageOptions::DontRequireReceiver);
            f.pressed.reset();
            continue;
        }
        if (t.phase == TouchPhase::Moved) {
            f.total += t.deltaPosition;
            current_.totalDelta = f.total;
            // The length is that of the net movement, but the flag stays set: 12 pixels out and
            // back again still rules out a click at the default threshold of 10.
            if (Vec2::Magnitude(f.total) > clickDragThreshold) f.dragged = true;
            pressed->SendMessage("OnDrag", t.deltaPosition,
                                 SendMessageOptions::DontRequireReceiver);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The OnPress handler may destroy the object, so it is tested again through the Ref
            // before OnClick is sent.
            Ref<GameObject> keep(pressed);
            pressed->SendMessage("OnPress", false, SendMessageOptions::DontRequireReceiver);
            // A canceled touch gets its release but no click.
            if (keep && t.phase == TouchPhase::Ended && !f.dragged &&
                Raycast(t.position) == keep.get())
                keep->SendMessage("OnClick", MessageArg{}, SendMessageOptions::DontRequireReceiver);
            f.pressed.reset();
        }
    }
    // Between updates currentTouch() reports finger -1 and no pressed object.
    current_ = UITouchInfo{};
}

}  // namespace engine
