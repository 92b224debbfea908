/*
 * Passes SDL events to registered listeners in the order they were added, and converts window
 * positions to Screen coordinates using the layout last given to SetLayout. Listeners and layout
 * are shared by the whole process. The window and view sizes of an open layout are divisors, so
 * they must not be zero.
 */
#include "engine/graphics/WindowEvents.h"

#include <map>

#include "engine/graphics/Screen.h"

namespace engine {
namespace {
std::map<int, WindowEvents::Listener>& Listeners() {
    static std::map<int, WindowEvents::Listener> listeners;
    return listeners;
}
int g_next = 0;
WindowEvents::Layout g_layout;
}  // namespace

int WindowEvents::AddListener(Listener listener) {
    Listeners().emplace(++g_next, std::move(listener));
    return g_next;
}

void WindowEvents::RemoveListener(int id) { Listeners().erase(id); }

void WindowEvents::Dispatch(const SDL_Event& event) {
    // A copy: a listener may remove itself.
    auto listeners = Listeners();
    // A listener added or removed by another during this loop is affected from the next event on.
    for (auto& [id, fn] : listeners) fn(event);
}

bool WindowEvents::HasWindow() { return g_layout.open; }

// Window y runs down, the result's y runs up. With an 800x600 window, a 1600x1200 drawable filled
// by the view and an 800x600 Screen, (400, 100) becomes pixel (800, 1000), then (400, 500).
Vector2 WindowEvents::WindowToScreen(float wx, float wy) {
    const Layout& l = g_layout;
    if (!l.open) return {wx, static_cast<float>(Screen::height()) - wy};
    float px = wx * static_cast<float>(l.drawableW) / static_cast<float>(l.windowW);
    float py = static_cast<float>(l.drawableH) - wy * static_cast<float>(l.drawableH) / static_cast<float>(l.windowH);
    float sx = (px - static_cast<float>(l.viewX)) * static_cast<float>(Screen::width()) / static_cast<float>(l.viewW);
    float sy = (py - static_cast<float>(l.viewY)) * static_cast<float>(Screen::height()) / static_cast<float>(l.viewH);
    return {sx, sy};
}

void WindowEvents::SetLayout(const Layout& layout) { g_layout = layout; }
const WindowEvents::Layout& WindowEvents::layout() { return g_layout; }

}  // namespace engine
