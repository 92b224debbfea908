/*
 * Implements a component's enabled flag, its delayed calls by name and its coroutines. Calls and
 * routines sit in World's shared lists, each entry tagged with its owner, so the queries and
 * single cancels here search those lists for this behaviour's entries. Starting a coroutine runs
 * it at once up to its first wait and leaves it in the list only if it has more to do.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored even when the object is inactive or not yet awake; only the callbacks are
    // held back. enableNotified_ keeps them in pairs and changes before each callback, so a nested
    // SetEnabled sees the current state.
    if (!gameObject() || !gameObject()->activeInHierarchy() || !awakened_) return;
    if (on && !enableNotified_) {
        enableNotified_ = true;
        OnEnable();
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::Invoke(std::string_view method, float delay) {
    InvokeRepeating(method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    // The name is checked now, so a wrong one is logged at the call and nothing is queued.
    if (!GetMessageTable().Find(method)) {
        Log::Error(Format("Trying to Invoke method: {}.{} couldn't be called.", name(), method));
        return;
    }
    // The due time is absolute: at time 10 a delay of 2.5 gives 12.5.
    World::Get().invokes.push_back(
        {Ref<Behaviour>(this), std::string(method), Time::timeAsDouble + delay, repeatRate, false});
}

bool Behaviour::IsInvoking() const {
    for (auto& e : World::Get().invokes)
        if (!e.cancelled && e.owner.get() == this) return true;
    return false;
}

bool Behaviour::IsInvoking(std::string_view method) const {
    for (auto& e : World::Get().invokes)
        if (!e.cancelled && e.owner.get() == this && e.method == method) return true;
    return false;
}

void Behaviour::CancelInvoke() {
    World::Get().CancelInvokesOf(this);
}

void Behaviour::CancelInvoke(std::string_view method) {
    // Marks entries instead of erasing them, so positions in the list stay valid for a loop
    // walking it.
    for (auto& e : World::Get().invokes)
        if (e.owner.get() == this && e.method == method) e.cancelled = true;
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error(Format("Coroutine couldn't be started because the game object '{}' is inactive!",
                          gameObject() ? name() : std::string("?")));
        return {};
    }
    World& w = World::Get();
    int id = w.nextRoutineId++;
    RoutineHandle h = routine.Release();
    // The entry is listed as running before the first step, so the routine can already be found
    // and stopped from inside itself.
    w.routines.push_back({id, Ref<Behaviour>(this), h, true, false});
    detail::Drive(h);
    // The vector may have grown while it ran.
    auto it =
        std::find_if(w.routines.begin(), w.routines.end(), [id](auto& e) { return e.id == id; });
    if (it != w.routines.end()) {
        it->running = false;
        // A routine that finished or was stopped during its first step is destroyed here, and the
        // caller gets an empty Coroutine. An exception it stored is rethrown only to be logged and
        // does not reach the caller.
        if (h.done() || it->stopped) {
            if (h.done() && h.promise().exception) {
                try {
                    std::rethrow_exception(h.promise().exception);
                } catch (const std::exception& e) {
                    Log::Exception(e);
                } catch (...) {
                    Log::Exception("unknown exception in a routine");
                }
            }
            h.destroy();
            w.routines.erase(it);
            return {};
        }
    }
    return {id};
}

void Behaviour::StopCoroutine(Coroutine routine) {
    // Only marks the routine, since it may be the one making this call and its frame must outlive
    // the call. A routine of another owner is left alone.
    for (auto& e : World::Get().routines)
        if (e.id == routine.id && e.owner.get() == this) e.stopped = true;
}

void Behaviour::StopAllCoroutines() {
    World::Get().StopRoutinesOf(this);
}

}  // namespace engine
