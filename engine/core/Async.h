#pragma once

#include <functional>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// std::async(std::launch::async, ...) where the build has threads. A build without them (the
// web's thread-free variant, TIKO_NO_THREADS) runs the work at once and hands back a future that
// is already ready, so callers that poll it see the same answers, one frame sooner.
template <class F, class... Args>
auto Async(F&& f, Args&&... args) {
#ifdef TIKO_NO_THREADS
    using R = std::invoke_result_t<std::decay_t<F>, std::decay_t<Args>...>;
    std::packaged_task<R()> task(
        [f = std::forward<F>(f), ... args = std::forward<Args>(args)]() mutable {
            return std::invoke(std::move(f), std::move(args)...);
        });
    std::future<R> result = task.get_future();
    task();
    return result;
#else
    return std::async(std::launch::async, std::forward<F>(f), std::forward<Args>(args)...);
#endif
}

}  // namespace engine
