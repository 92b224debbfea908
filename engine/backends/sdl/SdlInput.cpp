/*
 * Turns SDL's mouse, touch and key events into the engine's input events, with the mouse acting as
 * fingers. The left button is one finger, the right button a pair around the pointer, and the
 * wheel a pair that pinches, or twists with Shift. HandleEvent converts positions to screen
 * points, keeps track of who holds which finger number and queues Down, Move and Up. The wheel has
 * no release event, so Update must run regularly to lift its fingers after a pause.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

enum class WheelKind { Pinch, Twist };

// Finger numbers of -1 mean not down. The right button's two fingers go down and up together, so
// testing the first is enough.
struct SdlState {
    std::optional<SdlInput::Viewport> viewport;
    // Kept between events: motion is measured from it, and a wheel gesture starts at it.
    Vector2 mouse{0, 0};  // screen point
    int leftFinger = -1;
    int rightFingers[2] = {-1, -1};
    Vector2 rightCentre{0, 0};
    // SDL's own finger ids, mapped to the small numbers used in the input queue.
    std::map<SDL_FingerID, int> touchFingers;
    bool shiftHeld[2] = {false, false};
    // The wheel's two fingers.
    bool wheelActive = false;
    WheelKind wheelKind = WheelKind::Pinch;
    int wheelFingers[2] = {-1, -1};
    Vector2 wheelCentre{0, 0};
    float wheelGap = 0;
    float wheelAngle = 0;  // degrees
    // When the wheel last turned, in real time; Update measures the pause from it.
    double wheelLast = 0;
};

SdlState& State() {
    static SdlState s;
    // A second static, so the reset is registered only once, on the first call.
    static bool registered = [] {
        RegisterStaticReset(&s, [] { SdlInput::Reset(); });
        return true;
    }();
    (void)registered;
    return s;
}

// Finds the lowest number that no button, wheel or touch is using: with 0 and 2 taken it gives 1.
// The caller has to store the result before asking again, or two fingers would share a number.
int FreeFinger(const SdlState& s) {
    std::set<int> used;
    if (s.leftFinger >= 0) used.insert(s.leftFinger);
    for (int f : s.rightFingers)
        if (f >= 0) used.insert(f);
    for (int f : s.wheelFingers)
        if (f >= 0) used.insert(f);
    for (auto& [id, f] : s.touchFingers) used.insert(f);
    int i = 0;
    while (used.count(i)) ++i;
    return i;
}

// Places the two fingers half the gap to either side of the centre. Around (200, 300) with a gap
// of 100, 0 degrees gives (150, 300) and (250, 300), and 90 degrees gives (200, 250) and (200,
// 350).
Vector2 Pair(const Vector2& centre, float gap, float degrees, int which) {
    float a = degrees * 3.14159265358979f / 180.0f;
    Vector2 half(std::cos(a) * gap * 0.5f, std::sin(a) * gap * 0.5f);
    return which == 0 ? centre - half : centre + half;
}

// Lifts both fingers where they last were, and does nothing when the wheel is idle, so callers
// need not check.
void EndWheel(SdlState& s) {
    if (!s.wheelActive) return;
    for (int i = 0; i < 2; ++i) {
        Input::Queue(
            InputEvent::Up(s.wheelFingers[i], Pair(s.wheelCentre, s.wheelGap, s.wheelAngle, i)));
        s.wheelFingers[i] = -1;
    }
    s.wheelActive = false;
}

void Wheel(SdlState& s, float steps) {
    if (steps == 0) return;
    // Buttons held mean real fingers are down; the wheel does not add two more.
    if (s.leftFinger >= 0 || s.rightFingers[0] >= 0) return;
    WheelKind kind = (s.shiftHeld[0] || s.shiftHeld[1] || (SDL_GetModState() & KMOD_SHIFT))
                         ? WheelKind::Twist
                         : WheelKind::Pinch;
    // Pinch and twist are separate gestures: changing Shift midway lifts the fingers and puts down
    // a new pair.
    if (s.wheelActive && kind != s.wheelKind) EndWheel(s);
    if (!s.wheelActive) {
        s.wheelActive = true;
        s.wheelKind = kind;
        // The centre stays here for the whole gesture, even if the pointer moves on.
        s.wheelCentre = s.mouse;
        s.wheelGap = SdlInput::twoFingerSpread;
        s.wheelAngle = 0;
        for (int i = 0; i < 2; ++i) {
            // Stored at once, so that the second pass gets a different number.
            s.wheelFingers[i] = FreeFinger(s);
            Input::Queue(
                InputEvent::Down(s.wheelFingers[i], Pair(s.wheelCentre, s.wheelGap, 0, i)));
        }
    }
    // The gap stops at 1, so the fingers can't meet or change sides however far the wheel is
    // turned. A twist leaves the gap alone and adds to the angle.
    if (kind == WheelKind::Pinch)
        s.wheelGap = std::max(1.0f, s.wheelGap + steps * SdlInput::pinchPixelsPerWheelStep);
    else
        s.wheelAngle += steps * SdlInput::twistDegreesPerWheelStep;
    for (int i = 0; i < 2; ++i)
        Input::Queue(
            InputEvent::Move(s.wheelFingers[i], Pair(s.wheelCentre, s.wheelGap, s.wheelAngle, i)));
    s.wheelLast = Time::realtimeSinceStartup;
}

Vector2 RightFinger(const SdlState& s, int which) {
    return Pair(s.rightCentre, SdlInput::twoFingerSpread, 0, which);
}

}  // namespace

KeyCode SdlInput::TranslateKey(int k) {
    switch (k) {
        case SDLK_ESCAPE:
        // The back key of Android devices; Escape stands in for it on a desktop.
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            break;
    }
    // These ranges are mapped by offset, SDLK_F3 becoming F1 + 2, so the KeyCode values of each
    // range must stay consecutive and in the same order as SDL's.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(int(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(int(KeyCode::A) + (k - SDLK_a));
    return KeyCode::None;
}

// Window y grows downwards and screen y upwards, so y is flipped: with a height of 1000, y = 0
// becomes 999. With a viewport set, its own screen size counts and `screenHeight` is ignored.
Vector2 SdlInput::WindowToScreen(float x, float y, int screenHeight) {
    const SdlState& s = State();
    if (s.viewport && s.viewport->width > 0 && s.viewport->height > 0) {
        const Viewport& v = *s.viewport;
        // Pixel centres map onto pixel centres.
        float gx = (x + 0.5f - v.x) * v.screenWidth / v.width - 0.5f;
        // With a viewport at 0 that is 200 high and shows a screen 400 high, y = 0 becomes 0.5 * 2
        // - 0.5 = 0.5, the middle of the two screen rows that the window row covers.
        float gy = (y + 0.5f - v.y) * v.screenHeight / v.height - 0.5f;
        return {gx, static_cast<float>(v.screenHeight - 1) - gy};
    }
    return {x, static_cast<float>(screenHeight - 1) - y};
}

void SdlInput::SetViewport(const Viewport& viewport) {
    State().viewport = viewport;
}
void SdlInput::ClearViewport() {
    State().viewport.reset();
}

// True means that the event was dealt with here, including those ignored on purpose.
// `screenHeight` is needed for the flip when no viewport is set.
bool SdlInput::HandleEvent(const SDL_Event& e, int screenHeight) {
    SdlState& s = State();
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // SDL also reports touches as mouse events. The finger cases below handle the touch
            // itself, so its copy is dropped or it would count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Vector2 p = WindowToScreen(float(e.motion.x), float(e.motion.y), screenHeight);
            Vector2 delta = p - s.mouse;
            s.mouse = p;
            if (s.leftFinger >= 0) Input::Queue(InputEvent::Move(s.leftFinger, p));
            if (s.rightFingers[0] >= 0) {
                // The pair moves by the pointer's delta, so both fingers keep their distance.
                s.rightCentre += delta;
                for (int i = 0; i < 2; ++i)
                    Input::Queue(InputEvent::Move(s.rightFingers[i], RightFinger(s, i)));
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            Vector2 p = WindowToScreen(float(e.button.x), float(e.button.y), screenHeight);
            s.mouse = p;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Only one button acts at a time: a press while the other button's fingers are
                // down is ignored, and so is its release.
                if (down && s.leftFinger < 0 && s.rightFingers[0] < 0) {
                    // The wheel's pair is lifted first, so that the new finger does not join it as
                    // a third and may reuse its numbers.
                    EndWheel(s);
                    s.leftFinger = FreeFinger(s);
                    Input::Queue(InputEvent::Down(s.leftFinger, p));
                } else if (!down && s.leftFinger >= 0) {
                    Input::Queue(InputEvent::Up(s.leftFinger, p));
                    s.leftFinger = -1;
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                if (down && s.rightFingers[0] < 0 && s.leftFinger < 0) {
                    EndWheel(s);
                    s.rightCentre = p;
                    for (int i = 0; i < 2; ++i) {
                        s.rightFingers[i] = FreeFinger(s);
                        Input::Queue(InputEvent::Down(s.rightFingers[i], RightFinger(s, i)));
                    }
                } else if (!down && s.rightFingers[0] >= 0) {
                    // Moves the centre to the release point, so the fingers go up there even if no
                    // motion event led to it.
                    s.rightCentre += p - s.rightCentre;
                    for (int i = 0; i < 2; ++i) {
                        Input::Queue(InputEvent::Up(s.rightFingers[i], RightFinger(s, i)));
                        s.rightFingers[i] = -1;
                    }
                }
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // The precise value can hold fractions of a step, as touchpads send them; the whole
            // number is used when it is 0.
            float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            // Some systems turn Shift + wheel into a sideways wheel.
            if (steps == 0) steps = e.wheel.preciseX != 0 ? e.wheel.preciseX : float(e.wheel.x);
            // With the direction flipped, SDL reports the opposite sign; turning it back makes the
            // same wheel movement do the same everywhere.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            Wheel(s, steps);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: a touch that SDL made from the mouse, which the mouse cases
            // handle.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // SDL gives finger positions as fractions of the window, from 0 to 1, so the window's
            // size is needed to turn them into points.
            float ww = 0, wh = 0;
            if (s.viewport) {
                ww = float(s.viewport->windowWidth);
                wh = float(s.viewport->windowHeight);
            } else if (SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID)) {
                int iw = 0, ih = 0;
                SDL_GetWindowSize(w, &iw, &ih);
                ww = float(iw);
                wh = float(ih);
            }
            // With no usable size, the window is taken as a square as high as the screen, which
            // avoids a division by zero below.
            if (ww <= 0 || wh <= 0) ww = wh = float(screenHeight);
            if (!s.viewport) {
                // The window's points may differ from the screen's pixels (high-density screens).
                float scale = float(screenHeight) / wh;
                // A window of 400 x 800 points with a screen height of 1600 has a scale of 2,
                // giving 800 x 1600 pixels.
                ww *= scale;
                wh *= scale;
            }
            Vector2 p = WindowToScreen(e.tfinger.x * ww, e.tfinger.y * wh, screenHeight);
            auto it = s.touchFingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A finger that is already down keeps its number; a second Down would leave the
                // first without an Up.
                if (it != s.touchFingers.end()) return true;
                EndWheel(s);
                int f = FreeFinger(s);
                s.touchFingers[e.tfinger.fingerId] = f;
                Input::Queue(InputEvent::Down(f, p));
            } else if (it != s.touchFingers.end()) {
                // Motion and lifting count only for fingers seen going down, so others are passed
                // over.
                if (e.type == SDL_FINGERMOTION) {
                    Input::Queue(InputEvent::Move(it->second, p));
                } else {
                    Input::Queue(InputEvent::Up(it->second, p));
                    s.touchFingers.erase(it);
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int k = e.key.keysym.sym;
            bool down = e.type == SDL_KEYDOWN;
            if (k == SDLK_LSHIFT) s.shiftHeld[0] = down;
            if (k == SDLK_RSHIFT) s.shiftHeld[1] = down;
            // Key repeats end here, so holding a key queues a single KeyPress.
            if (down && e.key.repeat) return true;
            KeyCode key = TranslateKey(k);
            if (key != KeyCode::None)
                Input::Queue(down ? InputEvent::KeyPress(key) : InputEvent::KeyRelease(key));
            return true;
        }
        case SDL_WINDOWEVENT:
            // A window that loses the pointer or focus lifts every finger it was holding.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The window event has no position, so the last known pointer position is used.
                if (s.leftFinger >= 0) Input::Queue(InputEvent::Up(s.leftFinger, s.mouse));
                s.leftFinger = -1;
                for (int i = 0; i < 2; ++i) {
                    if (s.rightFingers[i] >= 0)
                        Input::Queue(InputEvent::Up(s.rightFingers[i], RightFinger(s, i)));
                    s.rightFingers[i] = -1;
                }
                EndWheel(s);
                // The release of Shift may go to another window, and a stale flag would turn later
                // pinches into twists.
                s.shiftHeld[0] = s.shiftHeld[1] = false;
            }
            // Left as not handled even after the lifting, so the caller can still act on the
            // window event.
            return false;
        default:
            return false;
    }
}

void SdlInput::Update() {
    SdlState& s = State();
    // Each turn of the wheel renews `wheelLast`, so quick steps form one long gesture and only a
    // pause longer than wheelReleaseSeconds ends it.
    if (s.wheelActive && Time::realtimeSinceStartup - s.wheelLast > wheelReleaseSeconds)
        EndWheel(s);
}

void SdlInput::Reset() {
    SdlState& s = State();
    // This clears the viewport too, so mapping falls back to the plain flip until SetViewport is
    // called again.
    s = SdlState{};
}

}  // namespace engine
