#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class Camera;
class GameObject;

// The finger the GUI's event handler is handling while it sends a message.
struct UITouchInfo {
    int fingerId = -1;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 totalDelta{0, 0};
    GameObject* pressed = nullptr;
};

// The GUI's event handler, on the GUI camera's object. Each frame it looks at the fingers,
// finds the collider under each through its camera (on the camera's culling layers) and sends
// that object "OnPress" (true when a finger goes down on it, false when it comes up), "OnDrag"
// (the finger's movement in pixels) and "OnClick" (a press that ends over the same object without
// having dragged far). Mouse and touch input can be switched off; the mouse is finger 0, as the
// desktop delivers it, the other fingers are touches.
class UICamera : public Behaviour {
  public:
    // GUI units to the screen's height, on every screen: a picture keeps its size and only the
    // width the GUI sees changes.
    static constexpr float kScreenHeight = 2048.0f;

    bool useMouse = true;
    bool useTouch = true;
    float clickDragThreshold = 10.0f;  // pixels a click may move
    float rayLength = 10000.0f;
    // Layers the event handler looks at; -1 uses its camera's culling mask.
    int eventReceiverMask = -1;

    // The finger being handled while a message is sent, and the camera that found its object.
    static const UITouchInfo& currentTouch();
    static Camera* currentCamera();

    // The object under a screen point through this handler's camera, or null.
    GameObject* Raycast(const Vector2& screenPoint) const;

    // Makes a camera the GUI camera: orthographic, kScreenHeight units high with (0, 0) in the
    // centre, looking along +z from z = -1000, drawing only `layer`, after the scene.
    static void ConfigureGuiCamera(Camera* camera, int layer);

    void Update() override;

  private:
    struct Finger {
        int id = -1;
        Ref<GameObject> pressed;
        Vector2 total{0, 0};
        bool dragged = false;
    };
    Finger fingers_[10];
};

}  // namespace engine
