/*
 * Holds the screen's size, density, safe area and orientation in one process-wide State that the
 * static getters and setters share. The State registers a reset to its defaults on first access.
 */
#include "engine/graphics/Screen.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct State {
    int width = 1080;
    int height = 1920;
    float dpi = 320.0f;
    Rect safeArea{0, 0, 1080, 1920};
    ScreenOrientation orientation = ScreenOrientation::Unknown;  // derived from the size
};
State& S() {
    static State s;
    static const bool registered = (RegisterStaticReset(&s, [] { s = State(); }), true);
    (void)registered;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
Rect Screen::safeArea() {
    return S().safeArea;
}
ScreenOrientation Screen::orientation() {
    if (S().orientation != ScreenOrientation::Unknown) return S().orientation;
    // With nothing set, the size decides: 1080 x 1920 gives Portrait, as does a square, and 1920 x
    // 1080 gives LandscapeLeft.
    return S().height >= S().width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetSize(int width, int height) {
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
    // Uses the stored size, already raised to at least 1. A custom safe area must therefore be set
    // after the size.
    S().safeArea = Rect(0, 0, static_cast<float>(S().width), static_cast<float>(S().height));
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}
void Screen::SetSafeArea(const Rect& area) {
    S().safeArea = area;
}
void Screen::SetOrientation(ScreenOrientation o) {
    S().orientation = o;
}

}  // namespace engine
