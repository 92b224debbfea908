/*
 * Works out a panel's clip rectangle in world space and finds the nearest panel for an object by
 * climbing its parents.
 */
#include "engine/gui/UIPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void UIPanel::SetClipRect(const Vector2& center, const Vector2& size) {
    clipRange = {center.x, center.y, size.x, size.y};
    clipping = UIClipping::HardClip;
}

Rect UIPanel::WorldClipRect() const {
    Vector3 a = transform()->TransformPoint(
        {clipRange.x - clipRange.z * 0.5f, clipRange.y - clipRange.w * 0.5f, 0});
    Vector3 b = transform()->TransformPoint(
        {clipRange.x + clipRange.z * 0.5f, clipRange.y + clipRange.w * 0.5f, 0});
    // Sorted again on each axis, because a negative scale or a half turn swaps the two corners.
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y));
}

// A null transform gives null, like a chain without panels.
UIPanel* UIPanel::Find(Transform* t) {
    for (; t; t = t->parent())
        if (auto* p = t->gameObject()->GetComponent<UIPanel>()) return p;
    return nullptr;
}

}  // namespace engine
