/*
 * Turns a side of the camera's pixel rectangle plus offsets into a world position for the object.
 * Start places it once, and Update repeats this each frame, so it follows camera and screen
 * changes unless set to run once.
 */
#include "engine/gui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"

namespace engine {

void UIAnchor::Start() {
    Reposition();
}

void UIAnchor::Update() {
    if (runOnlyOnce && done_) return;
    Reposition();
}

void UIAnchor::Reposition() {
    // The camera found is stored, so later calls skip the search. With none found, done_ stays
    // false and Update tries again.
    if (!uiCamera) {
        for (Camera* c : Camera::allCameras())
            if (c->orthographic() && (c->cullingMask() & (1 << gameObject()->layer()))) {
                uiCamera = c;
                break;
            }
    }
    Camera* cam = uiCamera.get();
    if (!cam) return;
    Rect r = cam->pixelRect();
    // Starts at the centre; each case changes only the axes that differ.
    float fx = 0.5f, fy = 0.5f;
    switch (side) {
        case Side::BottomLeft:
            fx = 0;
            fy = 0;
            break;
        case Side::Left:
            fx = 0;
            break;
        case Side::TopLeft:
            fx = 0;
            fy = 1;
            break;
        case Side::Top:
            fy = 1;
            break;
        case Side::TopRight:
            fx = 1;
            fy = 1;
            break;
        case Side::Right:
            fx = 1;
            break;
        case Side::BottomRight:
            fx = 1;
            fy = 0;
            break;
        case Side::Bottom:
            fy = 0;
            break;
        case Side::Center:
            break;
    }
    // For TopRight in an 800 wide rectangle at x 0, offsets of -0.1 and -5 pixels give 800 * 0.9 -
    // 5 = 715.
    Vector3 screen(r.x + r.width * (fx + relativeOffset.x) + pixelOffset.x,
                   r.y + r.height * (fy + relativeOffset.y) + pixelOffset.y, 0.0f);
    Vector3 world = cam->ScreenToWorldPoint(screen);
    Vector3 p = transform()->position();
    transform()->SetPosition({world.x, world.y, p.z});
    done_ = true;
}

}  // namespace engine
