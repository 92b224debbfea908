/*
 * Passes touches on a wheel button on to the wheel: a tap and a long press both go through Select,
 * while a drag goes to Spin, which ignores it unless the wheel is open and neither unfolding nor
 * folding.
 */
#include "src/colour/ColorSelectWheelButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/colour/ColourNames.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(ColorSelectWheelButton, engine::Behaviour,
                     {"Tap", &ColorSelectWheelButton::Tap},
                     {"LongPress", &ColorSelectWheelButton::LongPress},
                     {"Drag", &ColorSelectWheelButton::Drag})

namespace {

// A button lies just in front of its arm's picture.
constexpr float kZPerArm = 2.0f;
constexpr float kButtonZ = -101.0f;

}  // namespace

void ColorSelectWheelButton::Start() {
    myTrans = transform();
    if (engine::Transform* arm = transform()->parent())
        armNumber = ColourNames::NumberPart(arm->gameObject()->name(), 2, 0);
    engine::Vector3 p = transform()->localPosition();
    // On arm 15 this gives 15 * 2 - 101 = -71, one less than the -70 of that arm's background.
    transform()->SetLocalPosition({p.x, p.y, static_cast<float>(armNumber) * kZPerArm + kButtonZ});
}

void ColorSelectWheelButton::Select() {
    // SelectColor takes the arm number from the parent's name, so an object not named as a wheel
    // button is not passed on.
    if (gameObject()->name().find("WheelButton") != std::string::npos)
        ColorSelectWheelMain::SelectColor(gameObject());
}

void ColorSelectWheelButton::Tap(const TFTapEvent&) {
    Select();
}

void ColorSelectWheelButton::LongPress(const TFLongPressEvent&) {
    Select();
}

void ColorSelectWheelButton::Drag(const TFDragEvent& dragEvent) {
    ColorSelectWheelMain::Spin(dragEvent);
}

}  // namespace tiko
