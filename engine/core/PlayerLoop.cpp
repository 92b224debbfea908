/*
 * Advances the clock once per frame and then runs World's passes in a fixed order, with hooks from
 * other systems called between them. Later steps rely on earlier ones: Start comes before Update,
 * destruction follows rendering, and a pending scene load waits until destroyed objects are gone
 * and empty behaviour slots are compacted.
 */
#include "engine/core/PlayerLoop.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Hook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

// Runs copies of the matching hooks, so a hook may add or remove hooks without upsetting the loop;
// such changes count from the next call.
void RunHooks(FramePhase phase) {
    std::vector<Hook> copy;
    for (auto& h : Hooks())
        if (h.phase == phase) copy.push_back(h);
    for (auto& h : copy) h.fn();
}

}  // namespace

int PlayerLoop::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    static int nextId = 1;
    int id = nextId++;
    auto& hooks = Hooks();
    hooks.push_back({id, phase, order, std::move(hook)});
    // Stable, so hooks of equal order run in the order they were added.
    std::stable_sort(hooks.begin(), hooks.end(),
                     [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void PlayerLoop::RemoveHook(int id) {
    std::erase_if(Hooks(), [id](auto& h) { return h.id == id; });
}

void PlayerLoop::RunFrame(float deltaTime, double realDeltaTime) {
    World& w = World::Get();
    ++Time::frameCount;
    Time::unscaledDeltaTime = deltaTime;
    Time::deltaTime = deltaTime * Time::timeScale;
    Time::timeAsDouble += Time::deltaTime;
    Time::time = static_cast<float>(Time::timeAsDouble);
    Time::unscaledTime += deltaTime;
    Time::realtimeSinceStartup += realDeltaTime;

    RunHooks(FramePhase::Input);

    // Fixed steps due up to the new time, each seeing the fixed step as its delta.
    float frameDelta = Time::deltaTime;
    Time::inFixedTimeStep = true;
    // With a step of 0.02, fixedTime 0 and time 0.05, this runs twice, to 0.04, and the remainder
    // carries over. The small tolerance absorbs float rounding.
    while (Time::fixedTime + Time::fixedDeltaTime <= Time::time + 1e-5f) {
        Time::fixedTime += Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        w.RunFixedUpdates();
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;

    w.RunStarts();
    w.RunUpdates();
    w.ResumeRoutines(false);
    w.RunInvokes();
    RunHooks(FramePhase::Tweens);
    w.RunLateUpdates();
    RunHooks(FramePhase::Render);
    w.ResumeRoutines(true);
    w.ProcessPendingDestroys();
    w.Compact();
    SceneManager::ProcessPendingLoad();
    RunHooks(FramePhase::AfterFrame);
}

}  // namespace engine
