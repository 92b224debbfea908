#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace engine {

// A list of listeners for one kind of gesture event. A listener added with an owner is skipped
// while its owner (a behaviour) is disabled or inactive, and dropped once the owner is gone, so
// a component never hears an event after its destruction. While the touches are captured
// (Input::CaptureTouches) only the holder's own listeners hear anything.
template <class Event>
class GestureSignal {
  public:
    using Handler = std::function<void(const Event&)>;

    int Add(Handler handler, Object* owner = nullptr) {
        Entry e;
        e.id = nextId_++;
        e.handler = std::move(handler);
        e.owned = owner != nullptr;
        e.owner = owner;
        e.behaviour = dynamic_cast<Behaviour*>(owner);
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    int count() const { return static_cast<int>(entries_.size()); }

    // Listeners added or removed by a handler take effect with the next event.
    void Raise(const Event& event) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        std::vector<Entry> copy = entries_;
        const bool captured = Input::touchesCaptured();
        Object* holder = Input::touchHolder();
        for (auto& e : copy) {
            if (e.owned && !e.owner) continue;
            if (captured && (!holder || e.owner.get() != holder)) continue;
            if (e.behaviour && !e.behaviour->isActiveAndEnabled()) continue;
            if (!StillListening(e.id)) continue;
            e.handler(event);
        }
    }

  private:
    struct Entry {
        int id = 0;
        Handler handler;
        bool owned = false;
        Ref<Object> owner;
        Ref<Behaviour> behaviour;
    };
    bool StillListening(int id) const {
        for (auto& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
