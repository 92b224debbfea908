#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/Vendor.h"
#include "src/platform/VumoSetting.h"

namespace vumo::platform {

// What one build of the app is: its vendor, which tiles exist, the for-parents address, the
// analytics and cross-promotion modes and the settings offered to parents. Read from the
// "PlatformData" text resource; read-only once made.
class PlatformData {
  public:
    enum class Mode : int32_t { Unknown = 0, Debug = 1, Release = 2 };

    // Every value at its default: a build that offers nothing.
    PlatformData() = default;
    // Parameters as the file's keys name them (matched without regard to case).
    PlatformData(::vumo::platform::Vendor vendor, bool parentsEnabled, bool promoEnabled,
                 bool isTrackingEnabled, bool isRemoteConfigEnabled,
                 std::optional<std::string> adjustToken, std::optional<std::string> storeURL,
                 std::optional<std::string> analyticsName,
                 std::optional<std::string> configurationId, Mode analyticsMode,
                 Mode crossPromoApiMode, bool settingsEnabled, bool crashlyticsEnabled,
                 std::optional<std::string> parentsURL, std::vector<VumoSetting> settings,
                 bool isTestRunnerBuild);

    // Reads the file's JSON object; unknown keys are ignored, absent ones take their
    // defaults. Throws engine::JsonError when the text is not such an object or a value has
    // the wrong kind.
    static PlatformData FromJson(std::string_view text);

    ::vumo::platform::Vendor Vendor() const { return vendor_; }
    bool SettingsEnabled() const { return settingsEnabled_; }
    bool ParentsEnabled() const { return parentsEnabled_; }
    bool PromoEnabled() const { return promoEnabled_; }
    bool CrashlyticsEnabled() const { return crashlyticsEnabled_; }
    bool IsTrackingEnabled() const { return isTrackingEnabled_; }
    bool IsRemoteConfigEnabled() const { return isRemoteConfigEnabled_; }
    const std::optional<std::string>& AdjustToken() const { return adjustToken_; }
    const std::optional<std::string>& StoreURL() const { return storeURL_; }
    const std::optional<std::string>& ParentsURL() const { return parentsURL_; }
    const std::optional<std::string>& AnalyticsName() const { return analyticsName_; }
    const std::optional<std::string>& ConfigurationId() const { return configurationId_; }
    Mode AnalyticsMode() const { return analyticsMode_; }
    Mode CrossPromoApiMode() const { return crossPromoApiMode_; }
    // An absent list reads as empty.
    const std::vector<VumoSetting>& Settings() const { return settings_; }
    bool IsTestRunnerBuild() const { return isTestRunnerBuild_; }

    // The cross-promotion service's base addresses for the two modes ("https://host"). The
    // game names no outside host: absent (the default) leaves the service without an address,
    // so nothing is ever requested.
    const std::optional<std::string>& CrossPromoDebugURL() const { return crossPromoDebugURL_; }
    const std::optional<std::string>& CrossPromoReleaseURL() const { return crossPromoReleaseURL_; }

    // The record as JSON with the property names as keys.
    std::string ToString() const;

    static std::string ModeName(Mode mode);

  private:
    ::vumo::platform::Vendor vendor_ = ::vumo::platform::Vendor::Unknown;
    bool settingsEnabled_ = false;
    bool parentsEnabled_ = false;
    bool promoEnabled_ = false;
    bool crashlyticsEnabled_ = false;
    bool isTrackingEnabled_ = false;
    bool isRemoteConfigEnabled_ = false;
    std::optional<std::string> adjustToken_;
    std::optional<std::string> storeURL_;
    std::optional<std::string> parentsURL_;
    std::optional<std::string> analyticsName_;
    std::optional<std::string> configurationId_;
    Mode analyticsMode_ = Mode::Unknown;
    Mode crossPromoApiMode_ = Mode::Unknown;
    std::vector<VumoSetting> settings_;
    bool isTestRunnerBuild_ = false;
    std::optional<std::string> crossPromoDebugURL_;
    std::optional<std::string> crossPromoReleaseURL_;
};

}  // namespace vumo::platform
