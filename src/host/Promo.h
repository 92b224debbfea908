#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "src/host/HostEvent.h"

namespace vumo::orvix {

// Where the cross-promotion tile's content stands: not loaded, loading, ready, failed.
enum class PromoState : int32_t { Unknown = 0, Loading = 1, Complete = 2, Error = 3 };

// The cross-promotion tile: shown and hidden on the host, with the short readiness sequence
// that follows a successful service load. Only while the player's switch allows it.
class Promo : public engine::Behaviour {
  public:
    static constexpr const char* PromoPrefsKey = "cross_promotion_enabled";

    // The promo component and a message (always empty here).
    HostEvent<Promo*, std::string> OnComplete, OnError;
    std::optional<std::string> Error;
    PromoState State = PromoState::Unknown;

    // The player's switch (absent counts as on).
    static bool IsEnabled();
    // The service's current picture address, when there is one.
    std::optional<std::string> ImageUrl() const;

    void Load();
    void Clear();
    void TurnContentOn(bool animated);
    void TurnContentOff(bool animated);

  private:
    engine::Routine ReadinessSequence();
    engine::Coroutine sequence_;
};

}  // namespace vumo::orvix
