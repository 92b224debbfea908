/*
 * Sets an arm's place once, in Awake, from its number and its picture's width.
 */
#include "src/colour/ColorPickerArmPositioning.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "src/colour/ColourNames.h"

namespace tiko {

namespace {

constexpr float kOverlap = 0.2f;
// The GUI is 2048 units high whatever the screen; its width follows the screen's shape.
constexpr float kGuiHeight = 2048.0f;

float GuiScreenWidth() {
    return kGuiHeight * static_cast<float>(engine::Screen::width()) /
           static_cast<float>(std::max(1, engine::Screen::height()));
}

}  // namespace

void ColorPickerArmPositioning::Awake() {
    engine::Transform* background = transform()->Find("Background");
    // Without a "Background" the width counts as zero and the arm lands on the left edge.
    const float s = background ? background->localScale().x : 0.0f;
    const int n = ColourNames::NumberPart(gameObject()->name(), 1, 0);
    const engine::Vector3 p = transform()->localPosition();
    // With a width of 300, arm 2 and a 1536 by 2048 screen, x is 240 * 2 - 768 = -288. The
    // subtraction moves the origin from the screen's centre to its left edge.
    transform()->SetLocalPosition(
        {(s - kOverlap * s) * static_cast<float>(n) - 0.5f * GuiScreenWidth(), p.y, 0.0f});
}

}  // namespace tiko
