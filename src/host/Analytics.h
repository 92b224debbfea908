#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/json/Json.h"
#include "src/platform/PlatformData.h"

namespace vumo::orvix {

// The one door for usage and attribution events: events go to the host's analytics manager,
// attribution events and purchases to its attribution helper. No state of its own.
class Analytics : public engine::Behaviour {
  public:
    // Dropped while the analytics mode is Unknown (or tracking is off, which Native checks).
    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, const engine::JsonValue& eventInfo);
    void TrackAdjustEvent(const std::string& token);
    void TrackAdjustPurchaseEvent(const std::string& token, double revenue,
                                  const std::string& currency);
    // Whether the app with that identifier is installed, asked through the host with the
    // cross-promotion app list when it has loaded, else with a list of that one app.
    bool IsAppInstalled(const std::string& bundleID);

    static platform::PlatformData::Mode AnalyticsMode();
};

}  // namespace vumo::orvix
