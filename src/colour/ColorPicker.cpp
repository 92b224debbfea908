/*
 * Passes its own button object to the static SelectColor on either gesture, so a long press
 * chooses exactly as a tap does.
 */
#include "src/colour/ColorPicker.h"

#include "src/colour/ColorPickerMain.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(ColorPicker, engine::Behaviour, {"Tap", &ColorPicker::Tap},
                     {"LongPress", &ColorPicker::LongPress})

void ColorPicker::Tap(const TFTapEvent&) {
    ColorPickerMain::SelectColor(gameObject());
}

void ColorPicker::LongPress(const TFLongPressEvent&) {
    ColorPickerMain::SelectColor(gameObject());
}

}  // namespace tiko
