#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/CoroutineSupport.h"

namespace engine {

class Routine;
struct RoutinePromise;
using RoutineHandle = coro::coroutine_handle<RoutinePromise>;

namespace detail {
// Routines hand control on through this instead of returning the next handle from
// await_suspend: Drive resumes them one after another in a loop, so a chain of nested routines
// costs no stack and no tail call.
void ResumeNext(coro::coroutine_handle<> next) noexcept;
// Resumes the routine, then whatever it handed control to, until one waits.
void Drive(coro::coroutine_handle<> h);
}  // namespace detail

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0.0;  // game or real time
    int frame = 0;       // frame in which it started waiting
    std::function<bool()> predicate;
};

struct RoutinePromise {
    RoutineWait wait;
    RoutineHandle child;                    // the nested routine it awaits, if any
    coro::coroutine_handle<> continuation;  // who resumes when this one ends
    std::exception_ptr exception;

    Routine get_return_object() noexcept;
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        // No symmetric transfer (it needs tail calls, which older wasm engines lack): the
        // driver resumes the awaiting routine next.
        void await_suspend(RoutineHandle h) noexcept {
            detail::ResumeNext(h.promise().continuation);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

// A cooperative routine (C++20 coroutine). Start it with Behaviour::StartCoroutine; inside,
// co_await WaitForSeconds, WaitForSecondsRealtime, NextFrame, EndOfFrame, WaitUntil or another
// Routine (which runs nested until it ends).
class [[nodiscard]] Routine {
  public:
    using promise_type = RoutinePromise;

    Routine() = default;
    explicit Routine(RoutineHandle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    RoutineHandle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another one runs it nested.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(RoutineHandle parent) noexcept {
        parent.promise().child = handle_;
        handle_.promise().continuation = parent;
        detail::ResumeNext(handle_);
    }
    void await_resume();

  private:
    RoutineHandle handle_;
};

inline Routine RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineHandle::from_promise(*this));
}

namespace detail {
void BeginWait(RoutineHandle h, RoutineWait::Kind kind, double seconds,
               std::function<bool()> predicate = {});

struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) { BeginWait(h, kind, seconds, std::move(predicate)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame whose game time reaches now + seconds (never in this frame).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {RoutineWait::Kind::Seconds, seconds, {}};
}
// Like WaitForSeconds, in real time (not scaled, not paused).
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {RoutineWait::Kind::Realtime, seconds, {}};
}
// Resumes after the next frame's Update.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait::Kind::NextFrame, 0.0, {}};
}
// Resumes after this frame has been rendered.
inline detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait::Kind::EndOfFrame, 0.0, {}};
}
// Resumes in the first later frame in which the predicate holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {RoutineWait::Kind::Until, 0.0, std::move(predicate)};
}

// Identifies a started routine, for StopCoroutine.
struct Coroutine {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
