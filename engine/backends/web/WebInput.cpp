#include "engine/backends/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

namespace engine {
namespace {

struct Mapping {
    double cssW = 1, cssH = 1;
    int screenW = 1, screenH = 1;
};
Mapping g_map;
std::map<long, int> g_touchFingers;  // the browser's touch identifier -> engine finger
int g_mouseFinger = -1;

// Canvas CSS pixels (top-left) to screen pixels (bottom-left), through the letterbox.
Vector2 ToScreen(double x, double y) {
    const Mapping& m = g_map;
    const double s = std::min(m.cssW / m.screenW, m.cssH / m.screenH);
    const double ox = (m.cssW - m.screenW * s) / 2, oy = (m.cssH - m.screenH * s) / 2;
    return {static_cast<float>((x - ox) / s), static_cast<float>(m.screenH - (y - oy) / s)};
}

int FreeFinger() {
    std::set<int> used;
    for (auto& [id, f] : g_touchFingers) used.insert(f);
    if (g_mouseFinger >= 0) used.insert(g_mouseFinger);
    int f = 0;
    while (used.count(f)) ++f;
    return f;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vector2 p = ToScreen(t.targetX, t.targetY);
        auto it = g_touchFingers.find(t.identifier);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                if (it == g_touchFingers.end()) {
                    const int f = FreeFinger();
                    g_touchFingers[t.identifier] = f;
                    Input::Queue(InputEvent::Down(f, p));
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (it != g_touchFingers.end()) Input::Queue(InputEvent::Move(it->second, p));
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                if (it != g_touchFingers.end()) {
                    Input::Queue(InputEvent::Up(it->second, p));
                    g_touchFingers.erase(it);
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                if (it != g_touchFingers.end()) {
                    Input::Queue(InputEvent::Cancel(it->second));
                    g_touchFingers.erase(it);
                }
                break;
        }
    }
    return EM_TRUE;  // no emulated mouse events after the touches, no page scrolling
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const Vector2 p = ToScreen(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && g_mouseFinger < 0) {
        g_mouseFinger = FreeFinger();
        Input::Queue(InputEvent::Down(g_mouseFinger, p));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && g_mouseFinger >= 0) {
        Input::Queue(InputEvent::Move(g_mouseFinger, p));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && g_mouseFinger >= 0) {
        Input::Queue(InputEvent::Up(g_mouseFinger, p));
        g_mouseFinger = -1;
    }
    return EM_TRUE;
}

KeyCode KeyOf(const EmscriptenKeyboardEvent* e) {
    const std::string key = e->key;
    if (key == "Escape" || key == "BrowserBack") return KeyCode::Back;
    if (key == " ") return KeyCode::Space;
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        return KeyCodeFromName(std::string(1, static_cast<char>(key[0] - 'a' + 'A')));
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return KeyCodeFromName("Alpha" + key);
    return KeyCodeFromName(key);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_FALSE;
    const KeyCode k = KeyOf(e);
    if (k == KeyCode::None) return EM_FALSE;
    Input::Queue(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::KeyPress(k)
                                                  : InputEvent::KeyRelease(k));
    return EM_TRUE;
}

// The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
// clang-format off
// The browser's back button is the device's Back key: the page keeps one history entry of its
// own in front, and each step back past it presses Back and puts it there again. The first
// touch, click or key also lets the sound play (browsers start audio suspended).
EM_JS(void, InstallPageHooks, (), {
    // Browsers skip history entries made without a user's gesture, so the entry is made at the
    // first touch, click or key.
    var guarded = false;
    var guard = function() {
        if (guarded) return;
        guarded = true;
        history.pushState({tiko : 1}, "");
    };
    window.addEventListener("popstate", function() {
        history.pushState({tiko : 1}, "");
        Module["_tiko_web_back"]();
    });
    var resume = function() {
        guard();
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state !== "running") c.audioCtx.resume();
        }
    };
    ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(t) {
        document.addEventListener(t, resume, {capture : true, passive : true});
    });
});

}  // namespace

void WebInput::SetMapping(double cssWidth, double cssHeight, int screenWidth, int screenHeight) {
    g_map = {std::max(cssWidth, 1.0), std::max(cssHeight, 1.0), std::max(screenWidth, 1),
             std::max(screenHeight, 1)};
}

void WebInput::Install(const char* canvas) {
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to the drag that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    InstallPageHooks();
}

}  // namespace engine

// Called by the page when the browser goes back: Back is pressed now and let go a frame later.
extern "C" EMSCRIPTEN_KEEPALIVE void tiko_web_back() {
    using engine::Input;
    using engine::InputEvent;
    using engine::KeyCode;
    Input::Queue(InputEvent::KeyPress(KeyCode::Back));
    emscripten_async_call(
        [](void*) { Input::Queue(InputEvent::KeyRelease(KeyCode::Back)); }, nullptr, 50);
}
// clang-format on
