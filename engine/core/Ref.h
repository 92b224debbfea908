/*
 * Pairs a raw pointer with a share of the target's liveness cell, which outlives the target, so a
 * handle can tell that its target has died without touching freed memory.
 */
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or component: reads as empty once its target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            liveness_ = static_cast<const Object*>(target)->liveness();
            ptr_ = target;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return liveness_ && liveness_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    // Needs a live target: on an empty handle this dereferences null.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        liveness_.reset();
        ptr_ = nullptr;
    }

    // Handles whose targets have both died compare equal, since get() gives null for each.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    std::shared_ptr<detail::Liveness> liveness_;
    T* ptr_ = nullptr;
};

}  // namespace engine
