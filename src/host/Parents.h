#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace vumo::orvix {

// The for-parents tile, shown only while the player's switch allows it.
class Parents : public engine::Behaviour {
  public:
    static constexpr const char* ParentsPrefsKey = "parents_enabled";

    std::optional<std::string> Error;

    // The player's switch (absent counts as on).
    static bool ForParentsEnabled();
    // The platform data's for-parents address while the controller exists.
    std::optional<std::string> ImageUrl() const;

    void TurnContentOn(bool animated);
    void TurnContentOff(bool animated);
    void Clear();
    void Load() {}
};

}  // namespace vumo::orvix
