#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {
namespace {
bool quitRequested = false;

template <class F>
void ForEachActive(F f) {
    World& w = World::Get();
    size_t n = w.behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = w.behaviours[i];
        if (b && b->isActiveAndEnabled()) f(b);
    }
}
}  // namespace

void Application::Quit() { quitRequested = true; }
bool Application::IsQuitRequested() { return quitRequested; }
void Application::ClearQuitRequest() { quitRequested = false; }

void Application::SendPause(bool paused) {
    ForEachActive([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Application::SendQuit() {
    ForEachActive([](Behaviour* b) { b->OnApplicationQuit(); });
}

}  // namespace engine
