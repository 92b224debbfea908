#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

enum class UIClipping { None, HardClip };

// Groups the widgets below it: its alpha multiplies theirs, and with clipping on only the parts
// inside its clip rectangle (centre and size in its own local space) are drawn. Nested clipping
// panels show the overlap of their rectangles.
class UIPanel : public Behaviour {
  public:
    UIPanel() { ++population_; }
    ~UIPanel() override { ++population_; }
    // Changes whenever a panel is made or destroyed, for widgets that keep the panels above them.
    static unsigned long long population() { return population_; }

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

    UIClipping clipping = UIClipping::None;
    // (centre x, centre y, width, height) in local units.
    Vector4 clipRange{0, 0, 0, 0};
    // Sets the rectangle and turns clipping on.
    void SetClipRect(const Vector2& center, const Vector2& size);
    Vector2 clipCenter() const { return {clipRange.x, clipRange.y}; }
    Vector2 clipSize() const { return {clipRange.z, clipRange.w}; }
    // The clip rectangle in world x and y (the GUI is flat).
    Rect WorldClipRect() const;

    // The panel an object belongs to: the nearest on it or above it.
    static UIPanel* Find(Transform* t);

  private:
    float alpha_ = 1.0f;
    static inline unsigned long long population_ = 0;
};

}  // namespace engine
