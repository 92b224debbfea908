/*
 * Keeps the quit request as a flag for others to poll, and passes pause and quit on to the world's
 * active behaviours. Pauses then also go to the registered listeners.
 */
#include "engine/core/Application.h"

#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {
bool quitRequested = false;

std::vector<std::pair<int, std::function<void(bool)>>>& PauseListeners() {
    static std::vector<std::pair<int, std::function<void(bool)>>> listeners;
    return listeners;
}

template <class F>
void ForEachActive(F f) {
    // The count is taken once, so behaviours appended by a callback are not called in this round.
    // Access by index stays valid when the vector grows, and null slots are skipped.
    World& w = World::Get();
    size_t n = w.behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = w.behaviours[i];
        if (b && b->isActiveAndEnabled()) f(b);
    }
}
}  // namespace

void Application::Quit() {
    quitRequested = true;
}
bool Application::IsQuitRequested() {
    return quitRequested;
}
void Application::ClearQuitRequest() {
    quitRequested = false;
}

void Application::SendPause(bool paused) {
    ForEachActive([paused](Behaviour* b) { b->OnApplicationPause(paused); });
    // Works on a copy, so a listener may add or remove listeners while it runs; one removed during
    // the round is still called.
    auto listeners = PauseListeners();
    for (auto& [id, fn] : listeners) fn(paused);
}

int Application::AddPauseListener(std::function<void(bool paused)> listener) {
    static int nextId = 1;
    PauseListeners().emplace_back(nextId, std::move(listener));
    return nextId++;
}

void Application::RemovePauseListener(int id) {
    std::erase_if(PauseListeners(), [id](auto& entry) { return entry.first == id; });
}

void Application::SendQuit() {
    ForEachActive([](Behaviour* b) { b->OnApplicationQuit(); });
}

}  // namespace engine
