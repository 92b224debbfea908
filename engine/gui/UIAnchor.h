#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class Camera;

// Keeps its object at a side or corner of the screen seen through the GUI camera, moved by a
// fraction of the screen (relativeOffset) and by pixels (pixelOffset). Its z stays.
class UIAnchor : public Behaviour {
  public:
    enum class Side {
        BottomLeft,
        Left,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        Center
    };

    Ref<Camera> uiCamera;  // the first orthographic camera that sees this layer if unset
    Side side = Side::Center;
    Vector2 relativeOffset{0, 0};
    Vector2 pixelOffset{0, 0};
    bool runOnlyOnce = false;

    // Places the object now.
    void Reposition();

    void Start() override;
    void Update() override;

  private:
    bool done_ = false;
};

}  // namespace engine
