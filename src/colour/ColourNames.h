#pragma once

#include <string>
#include <string_view>

namespace tiko {

// The names the colour wheel and the colour picker give their arms and buttons, and the numbers
// the components read back out of them ("Button_WheelArm_15" is arm 15).
class ColourNames {
  public:
    static std::string WheelArm(int arm) { return "Button_WheelArm_" + std::to_string(arm); }
    static std::string WheelButton(int button) { return "WheelButton_" + std::to_string(button); }
    static std::string PickerArm(int arm) { return "ColorArm_" + std::to_string(arm); }
    static std::string PickerButton(int button) {
        return "ColorPickerButton_" + std::to_string(button);
    }

    // The number in the `index`-th '_'-separated part of `name` (from 0), or `fallback` when
    // there is no such part or it is not a number.
    static int NumberPart(std::string_view name, int index, int fallback);
};

}  // namespace tiko
