#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

// The engine's own bookkeeping of every live object, behaviour, routine and delayed call.
// Game code uses the public classes; this is for the frame loop, scenes and tests.
struct World {
    struct RoutineEntry {
        int id = 0;
        Ref<Behaviour> owner;
        RoutineHandle root;
        bool running = false;
        bool stopped = false;
    };
    struct InvokeEntry {
        Ref<Behaviour> owner;
        std::string method;
        double due = 0.0;
        float repeatRate = -1.0f;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due = 0.0;
    };

    std::vector<std::unique_ptr<GameObject>> objects;  // creation order
    std::vector<Behaviour*> behaviours;                // creation order; null once destroyed
    std::vector<RoutineEntry> routines;
    std::vector<InvokeEntry> invokes;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Ref<Object>> pendingDestroys;
    int nextRoutineId = 1;
    int nextInstanceId = 1;

    // While a scene builder runs, Awake and OnEnable wait until it has finished.
    int buildDepth = 0;
    std::vector<Ref<Behaviour>> deferredAwake;
    int targetScene = 0;  // scene that new objects go to

    static World& Get();

    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void WakeBehaviour(Behaviour* b);  // Awake if needed, then OnEnable if enabled
    void SleepBehaviour(Behaviour* b);
    void FlushDeferredAwake();

    void DestroyNow(Object* object);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessPendingDestroys();
    void DestroyScene(int sceneHandle);
    void DestroyAll();

    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Resumes routines whose wait is over. endOfFrame selects the waits for the frame's end.
    void ResumeRoutines(bool endOfFrame);
    void RunInvokes();
    void StopRoutinesOf(const Behaviour* b);
    void CancelInvokesOf(const Behaviour* b);
    void Compact();
};

}  // namespace engine
