#pragma once

#include <functional>
#include <mutex>
#include <stdexcept>

#include "src/host/Controller.h"
#include "src/host/HostEvent.h"
#include "src/platform/PlatformAPI.h"

namespace vumo::orvix {

// One of the facade's events: subscription goes to the controller's event of the same meaning,
// serialised by the facade's lock. Add returns the handler's id for Remove (0 when the host
// services are not running).
template <class... Args>
class FacadeEvent {
  public:
    using Member = HostEvent<Args...> Controller::*;

    constexpr FacadeEvent(Member member, std::mutex& lock, bool panasonicOnly = false)
        : member_(member), lock_(&lock), panasonicOnly_(panasonicOnly) {}

    int Add(std::function<void(Args...)> handler) const {
        CheckVendor();
        Controller* c = Controller::Instance();
        if (!c) return 0;
        std::lock_guard guard(*lock_);
        return (c->*member_).Add(std::move(handler));
    }
    void Remove(int id) const {
        CheckVendor();
        Controller* c = Controller::Instance();
        if (!c) return;
        std::lock_guard guard(*lock_);
        (c->*member_).Remove(id);
    }

  private:
    void CheckVendor() const {
        if (panasonicOnly_ && platform::PlatformAPI::Instance().GetRuntimePlatformData().Vendor() !=
                                  platform::Vendor::Panasonic)
            throw std::logic_error(
                "OnCloseButtonClicked is only meant to be used with vendor Panasonic.");
    }

    Member member_;
    std::mutex* lock_;
    bool panasonicOnly_;
};

}  // namespace vumo::orvix
