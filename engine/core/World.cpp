/*
 * Holds the objects, behaviours, routines and delayed calls and takes them through waking,
 * starting, the per-frame passes and destruction. Callbacks may create, destroy or stop things
 * while a list is being walked, so the passes use indexes, fix their length at the start, blank or
 * flag entries and clean up afterwards. Weak handles tell whether a target survived a callback.
 * The flags awakened_, started_ and enableNotified_ change before the callback they guard, so a
 * nested call does not repeat it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Only the root's exception matters here: await_resume rethrows a nested routine's into its
// parent, so it arrives at the root unless caught on the way.
void LogRoutineException(RoutineHandle h) {
    if (!h.promise().exception) return;
    try {
        std::rethrow_exception(h.promise().exception);
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("unknown exception in a routine");
    }
}

// The innermost unfinished routine is the one whose wait counts; its parents stay suspended until
// it ends.
RoutineHandle Leaf(RoutineHandle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

// Apart from end-of-frame waits, none ends in the frame it began, so a wait of 0 seconds still
// takes one frame. A wait of 0.5 begun at time 10 ends in the first later frame that reaches 10.5,
// less 1e-6 for rounding.
bool WaitIsOver(const RoutineWait& wait, bool endOfFrame) {
    using K = RoutineWait::Kind;
    if (endOfFrame) return wait.kind == K::EndOfFrame;
    if (wait.kind == K::EndOfFrame) return false;
    if (Time::frameCount <= wait.frame) return false;
    switch (wait.kind) {
        case K::None:
        case K::NextFrame:
            return true;
        case K::Seconds:
            return Time::timeAsDouble + 1e-6 >= wait.until;
        case K::Realtime:
            return Time::realtimeSinceStartup + 1e-6 >= wait.until;
        case K::Until:
            return !wait.predicate || wait.predicate();
        case K::EndOfFrame:
            return false;
    }
    return false;
}

}  // namespace

World& World::Get() {
    static World world;
    return world;
}

void World::Register(Behaviour* b) {
    behaviours.push_back(b);
}

// Blanks the slot instead of erasing it, because a pass may be walking the list; Compact removes
// the blanks near the end of the frame.
void World::Unregister(Behaviour* b) {
    for (auto& slot : behaviours)
        if (slot == b) slot = nullptr;
}

void World::WakeBehaviour(Behaviour* b) {
    if (buildDepth > 0) {
        deferredAwake.emplace_back(b);
        return;
    }
    // Awake may destroy the behaviour; the handle shows whether b can still be used.
    Ref<Behaviour> ref(b);
    if (!b->awakened_) {
        b->awakened_ = true;
        b->Awake();
        if (!ref) return;
    }
    if (b->enabled_ && !b->enableNotified_ && b->gameObject()->activeInHierarchy()) {
        b->enableNotified_ = true;
        b->OnEnable();
    }
}

// OnDisable runs only to match an earlier OnEnable. The behaviour's routines end here, but its
// delayed calls stay scheduled.
void World::SleepBehaviour(Behaviour* b) {
    if (b->enableNotified_) {
        b->enableNotified_ = false;
        b->OnDisable();
    }
    StopRoutinesOf(b);
}

void World::FlushDeferredAwake() {
    if (buildDepth > 0) return;
    // Taken out first, since Awake may start another build that queues more behaviours.
    auto list = std::move(deferredAwake);
    deferredAwake.clear();
    for (auto& ref : list)
        if (ref && ref->gameObject()->activeInHierarchy()) WakeBehaviour(ref.get());
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

// Works in passes over the collected subtree: OnDisable calls, then OnDestroy calls, then
// detaching, then freeing. Objects of the subtree can therefore still reach one another in their
// callbacks, unless a callback destroys one early.
void World::DestroyGameObjectNow(GameObject* go) {
    if (!go || !go->liveness()->object) return;
    // Every object of the subtree, parents first.
    std::vector<Ref<GameObject>> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        subtree.emplace_back(g);
        for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
    }
    for (auto& g : subtree) {
        if (!g) continue;
        // A callback can free g or add components, so both are checked again on each turn.
        for (size_t i = 0; g && i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
                if (b->enableNotified_) {
                    b->enableNotified_ = false;
                    b->OnDisable();
                }
            }
    }
    for (auto& g : subtree) {
        if (!g) continue;
        for (size_t i = 0; g && i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
                StopRoutinesOf(b);
                CancelInvokesOf(b);
                if (b->awakened_) {
                    b->awakened_ = false;
                    b->OnDestroy();
                }
            }
    }
    if (!go->liveness()->object) return;
    if (Transform* p = go->transform()->parent()) std::erase(p->children_, go->transform());
    go->transform()->parent_ = nullptr;
    Transform::Changed();
    // Free children before parents so nobody points at a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unregister(b);
        auto found =
            std::find_if(objects.begin(), objects.end(), [g](auto& o) { return o.get() == g; });
        if (found != objects.end()) objects.erase(found);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c || !c->liveness()->object) return;
    GameObject* go = c->gameObject();
    if (c == go->transform()) {
        Log::Error(
            "Can't destroy Transform component. If you want to destroy the game object, please "
            "call 'Destroy' on the game object instead.");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Ref<Component> ref(c);
        if (b->enableNotified_) {
            b->enableNotified_ = false;
            b->OnDisable();
        }
        StopRoutinesOf(b);
        CancelInvokesOf(b);
        if (ref && b->awakened_) {
            b->awakened_ = false;
            b->OnDestroy();
        }
        // A callback may have destroyed the component or its whole object, which makes c and go
        // unusable.
        if (!ref) return;
        Unregister(b);
    }
    auto found = std::find_if(go->components_.begin(), go->components_.end(),
                              [c](auto& o) { return o.get() == c; });
    if (found != go->components_.end()) go->components_.erase(found);
}

void World::ProcessPendingDestroys() {
    for (auto& d : delayedDestroys)
        if (d.target && Time::timeAsDouble + 1e-6 >= d.due) {
            Destroy(d.target.get());
            d.target.reset();
        }
    std::erase_if(delayedDestroys, [](auto& d) { return !d.target; });
    // Destruction callbacks may destroy more.
    while (!pendingDestroys.empty()) {
        auto list = std::move(pendingDestroys);
        pendingDestroys.clear();
        for (auto& r : list)
            if (r) DestroyNow(r.get());
    }
}

// Roots are gathered first because destruction erases from objects; a handle that has gone empty
// means a callback already destroyed that root.
void World::DestroyScene(int sceneHandle) {
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects)
        if (o->scene_ == sceneHandle && !o->transform()->parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) DestroyGameObjectNow(r.get());
}

void World::DestroyAll() {
    // Repeats because destruction callbacks may create new objects.
    while (!objects.empty()) {
        std::vector<Ref<GameObject>> roots;
        for (auto& o : objects)
            if (!o->transform()->parent()) roots.emplace_back(o.get());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (r) DestroyGameObjectNow(r.get());
    }
    objects.clear();
    behaviours.clear();
    for (auto& e : routines)
        if (e.root) e.root.destroy();
    routines.clear();
    invokes.clear();
    delayedDestroys.clear();
    pendingDestroys.clear();
    deferredAwake.clear();
    buildDepth = 0;
    targetScene = 0;
}

// Behaviours must have started, and RunFrame calls RunStarts after the fixed steps, so the first
// FixedUpdate falls in a later frame than Start.
void World::RunFixedUpdates() {
    size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    }
}

void World::RunStarts() {
    // Behaviours added during the pass lie past n and get their Start in a later frame.
    size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->awakened_ && !b->started_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->Start();
        }
    }
}

void World::RunUpdates() {
    size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->Update();
    }
}

void World::RunLateUpdates() {
    size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    }
}

// A routine is resumed at most once per pass, and one started during the pass waits for a later
// one. Handles and the id are copied out because Drive may grow the vector.
void World::ResumeRoutines(bool endOfFrame) {
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        if (routines[i].stopped || !routines[i].owner || routines[i].running) continue;
        RoutineHandle root = routines[i].root;
        RoutineHandle leaf = Leaf(root);
        if (!WaitIsOver(leaf.promise().wait, endOfFrame)) continue;
        int id = routines[i].id;
        leaf.promise().wait = {};
        // While this is set, StopRoutinesOf only flags the entry: destroying a frame that is
        // executing would be undefined.
        routines[i].running = true;
        detail::Drive(leaf);
        // Re-find: the vector may have grown.
        auto it =
            std::find_if(routines.begin(), routines.end(), [id](auto& e) { return e.id == id; });
        if (it == routines.end()) continue;
        it->running = false;
        if (root.done()) {
            LogRoutineException(root);
            it->stopped = true;
        }
    }
    // Drop what has ended or lost its owner.
    for (auto& e : routines)
        if (!e.running && (e.stopped || !e.owner) && e.root) {
            // Destroying the root's frame also destroys the nested Routine objects it holds, and
            // so their frames.
            e.root.destroy();
            e.root = {};
        }
    std::erase_if(routines, [](auto& e) { return !e.root; });
}

void World::StopRoutinesOf(const Behaviour* b) {
    for (auto& e : routines)
        if (e.owner.get() == b) {
            e.stopped = true;
            if (!e.running && e.root) {
                e.root.destroy();
                e.root = {};
            }
        }
}

// Only flags the entries, since a delayed call may cancel others while RunInvokes walks the list;
// they are erased there.
void World::CancelInvokesOf(const Behaviour* b) {
    for (auto& e : invokes)
        if (e.owner.get() == b) e.cancelled = true;
}

// An entry runs at most once per pass. With due 2.0 and repeatRate 0.5, a frame at time 2.1 calls
// it and moves due to 2.5, not 2.6, so late frames cause no drift.
void World::RunInvokes() {
    size_t n = invokes.size();
    for (size_t i = 0; i < n && i < invokes.size(); ++i) {
        InvokeEntry& e = invokes[i];
        if (e.cancelled || !e.owner) {
            e.cancelled = true;
            continue;
        }
        if (Time::timeAsDouble + 1e-6 < e.due) continue;
        Behaviour* owner = e.owner.get();
        // The name is copied and the entry updated before the call, because the method may add
        // invokes and so move the entry that e refers to.
        std::string method = e.method;
        if (e.repeatRate > 0.0f)
            e.due += e.repeatRate;
        else
            e.cancelled = true;
        if (const MessageEntry* m = owner->GetMessageTable().Find(method)) m->invoke(owner, {});
    }
    std::erase_if(invokes, [](auto& e) { return e.cancelled || !e.owner; });
}

// Shifts the remaining slots, so it must not run while a pass walks behaviours by index.
void World::Compact() {
    std::erase(behaviours, nullptr);
}

}  // namespace engine
