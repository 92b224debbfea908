#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFLongPressEvent.h"
#include "src/shared/TFTapEvent.h"

namespace tiko {

// A colour button of the colour wheel ("WheelButton_<n>" on an arm): a tap or a long press
// makes its colour the stamp colour; a finger dragging it spins the wheel.
class ColorSelectWheelButton : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    engine::Ref<engine::Transform> myTrans;
    int armNumber = 0;

    void Start() override;
    void Tap(const TFTapEvent& tapEvent);
    void LongPress(const TFLongPressEvent& pressEvent);
    void Drag(const TFDragEvent& dragEvent);

  private:
    void Select();
};

}  // namespace tiko
