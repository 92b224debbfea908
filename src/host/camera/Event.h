#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vumo::camera {

// A list of subscribers to one kind of answer. Subscribers added or removed while an answer is
// raised hear the next one.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    bool HasSubscribers() const { return !handlers_.empty(); }
    void Raise(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, handler] : copy) handler(args...);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace vumo::camera
