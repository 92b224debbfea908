/*
 * Turns the screen's safe area into offsets for placing GUI elements. The getters measure on first
 * use and then share the stored corner offsets and screen middle, so later changes of screen or
 * camera do not reach those values. Pixel inset and width share are read from the screen at each
 * call instead.
 */
#include "src/flow/GuiNotchPositioner.h"

#include "engine/graphics/Screen.h"

namespace tiko {

using engine::Screen;
using engine::Vector3;

// Without a camera the pixel coordinates pass through unchanged, so the offsets are then in
// pixels.
Vector3 GuiNotchPositioner::ToWorld(float x, float y) const {
    if (!guiCamera) return {x, y, 0};
    return guiCamera->ScreenToWorldPoint({x, y, 0});
}

void GuiNotchPositioner::Setup() {
    // Debug starts out true, so this makes the first measurement return real values; the getters
    // that measure first use debug numbers only if it is set again afterwards.
    debug = false;
    engine::Rect safe = Screen::safeArea();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    offsetTopRight = ToWorld(w, h) - ToWorld(safe.xMax(), safe.yMax());
    offsetBottomLeft = ToWorld(safe.xMin(), safe.yMin()) - ToWorld(0, 0);
    screenMiddle =
        ToWorld(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2));
    isInitialized = true;
}

float GuiNotchPositioner::GetNotchOffsetInPixels() {
    if (!isInitialized) Setup();
    if (debug) return 132.0f;
    switch (mode) {
        case Mode::Portrait:
            return Screen::safeArea().yMin();
        case Mode::Landscape:
            return Screen::safeArea().xMin();
    }
    return 0.0f;
}

float GuiNotchPositioner::GetXOffset(const Vector3& position) {
    if (!isInitialized) Setup();
    // The sign points inward. With no camera, width 2000 and a safe area from 100 to 1900, x =
    // 1500 gives -100 and x = 300 gives 100.
    return position.x > screenMiddle.x ? -offsetTopRight.x : offsetBottomLeft.x;
}

float GuiNotchPositioner::GetYoffset(const Vector3& position) {
    if (!isInitialized) Setup();
    return position.y > screenMiddle.y ? offsetTopRight.y : offsetBottomLeft.y;
}

float GuiNotchPositioner::GetOffsetLeft() {
    if (!isInitialized) Setup();
    return debug ? debugOffset : offsetBottomLeft.x;
}

float GuiNotchPositioner::GetOffsetRight() {
    if (!isInitialized) Setup();
    return debug ? -debugOffset : -offsetTopRight.x;
}

float GuiNotchPositioner::GetOffsetTop() {
    if (!isInitialized) Setup();
    return -offsetTopRight.y;
}

float GuiNotchPositioner::GetOffsetBottom() {
    // The debug value wins even before set-up, as the positioner always did.
    if (debug) return -debugOffset;
    if (!isInitialized) Setup();
    return offsetBottomLeft.y;
}

float GuiNotchPositioner::GetWidthSafeArePercentage() {
    if (!isInitialized) Setup();
    if (debug) return 0.9039409f;
    // A safe width of 1800 on a 2000 pixel screen gives 0.9; a zero width gives 1 rather than a
    // division by zero.
    return Screen::width() > 0 ? Screen::safeArea().width / static_cast<float>(Screen::width())
                               : 1.0f;
}

}  // namespace tiko
