#pragma once

#include "engine/core/Behaviour.h"
#include "src/shared/TFLongPressEvent.h"
#include "src/shared/TFTapEvent.h"

namespace tiko {

// A colour button of the colour picker ("ColorPickerButton_<n>" on an arm): a tap or a long
// press chooses its colour for the brush.
class ColorPicker : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    void Tap(const TFTapEvent& tapEvent);
    void LongPress(const TFLongPressEvent& pressEvent);
};

}  // namespace tiko
