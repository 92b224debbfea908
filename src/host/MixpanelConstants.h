#pragma once

namespace vumo::orvix {

// The analytics events the library sends. The analytics project's tokens belong to the host's
// own configuration; the library holds none.
struct MixpanelConstants {
    static constexpr const char* EventAppStarted = "App Started";
    static constexpr const char* EventAppClosed = "App Closed";
    static constexpr const char* EventSettingsClicksHomeScreenIcon =
        "Settings - Clicks Home Screen Icon";
    static constexpr const char* EventForParentsClicksHomeScreenIcon =
        "For Parents - Clicks Home Screen Icon";
    static constexpr const char* EventXPromoClicksHomeScreenIcon =
        "X-Promo - Clicks Home Screen Icon";
    static constexpr const char* EventXPromoImpressionIconOnHomeScreen =
        "X-Promo - Impression Icon on Home Screen";
    static constexpr const char* EventLockScreenImpression = "Lock Screen - Impression";
};

}  // namespace vumo::orvix
