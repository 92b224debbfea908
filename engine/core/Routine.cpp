/*
 * Passes control between nested routines through one pending handle that Drive's loop picks up,
 * and records what a suspended routine waits for so World can decide when to resume it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

// Rethrows the nested routine's exception into the one that awaited it.
void Routine::await_resume() {
    if (!handle_) return;
    auto exception = handle_.promise().exception;
    handle_.promise().continuation = {};
    if (exception) std::rethrow_exception(exception);
}

namespace detail {
namespace {
thread_local coro::coroutine_handle<> pendingResume;
}  // namespace

void ResumeNext(coro::coroutine_handle<> next) noexcept {
    pendingResume = next;
}

void Drive(coro::coroutine_handle<> h) {
    while (h) {
        pendingResume = {};
        h.resume();
        h = std::exchange(pendingResume, {});
    }
}

void BeginWait(RoutineHandle h, RoutineWait::Kind kind, double seconds,
               std::function<bool()> predicate) {
    auto& p = h.promise();
    // The last nested routine has ended and its frame may be freed, so Leaf must not follow the
    // old link.
    p.child = {};
    p.wait.kind = kind;
    p.wait.frame = Time::frameCount;
    p.wait.predicate = std::move(predicate);
    if (kind == RoutineWait::Kind::Seconds) p.wait.until = Time::timeAsDouble + seconds;
    if (kind == RoutineWait::Kind::Realtime) p.wait.until = Time::realtimeSinceStartup + seconds;
}

}  // namespace detail
}  // namespace engine
