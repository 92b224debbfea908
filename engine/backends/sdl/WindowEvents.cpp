/*
 * Keeps the window's layout and a registry of event listeners, both shared by the whole process.
 * Dispatch calls listeners in the order they were added, because ids count up and the map is
 * sorted by id.
 */
#include "engine/backends/sdl/WindowEvents.h"

#include <map>

namespace engine {
namespace {
std::map<int, WindowEvents::Listener>& Listeners() {
    // Built on first use, so static initialisers elsewhere can already add listeners.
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

void WindowEvents::RemoveListener(int id) {
    Listeners().erase(id);
}

void WindowEvents::Dispatch(const SDL_Event& event) {
    // A copy: a listener may remove itself.
    auto listeners = Listeners();
    for (auto& [id, fn] : listeners) fn(event);
}

bool WindowEvents::HasWindow() {
    return g_layout.open;
}

void WindowEvents::SetLayout(const Layout& layout) {
    g_layout = layout;
}
const WindowEvents::Layout& WindowEvents::layout() {
    return g_layout;
}

}  // namespace engine
