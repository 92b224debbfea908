#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace vumo::orvix {

// An event of the host services: handlers added and removed from any thread (each under the
// event's own lock, so two subscribers at once never lose each other), raised on the main
// thread. Add returns the handler's id for Remove.
template <class... Args>
class HostEvent {
  public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        std::lock_guard guard(mutex_);
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Remove(int id) {
        std::lock_guard guard(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    bool HasSubscribers() const {
        std::lock_guard guard(mutex_);
        return !handlers_.empty();
    }
    // Handlers added or removed while it runs take effect with the next raise.
    void Raise(Args... args) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard guard(mutex_);
            copy = handlers_;
        }
        for (auto& [id, handler] : copy) handler(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace vumo::orvix
