#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

// Press scaling: while the object is pressed its target grows to `pressed` times its own scale,
// and eases back when let go.
class UIButtonScale : public Behaviour {
    ENGINE_MESSAGES()
  public:
    Ref<Transform> tweenTarget;  // this object's transform if unset
    Vector3 pressed{1.1f, 1.1f, 1.1f};
    float duration = 0.2f;

    void OnPress(bool isPressed);

    void Start() override;
    void OnDisable() override;

  private:
    Vector3 original_{1, 1, 1};
    bool started_ = false;
};

}  // namespace engine
