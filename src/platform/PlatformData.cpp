/*
 * Converts the build's platform record between JSON text and an object. FromJson collects the
 * settings, passes most values through the long constructor and then sets the two cross-promotion
 * addresses; ToString writes the same keys back. Both directions share the mode and setting type
 * tables, so a name is spelled alike when read and written.
 */
#include "src/platform/PlatformData.h"

#include <utility>

#include "engine/json/Json.h"
#include "engine/json/JsonReader.h"

namespace vumo::platform {
namespace {

using engine::JsonReader;
using engine::JsonValue;

// FromJson looks modes up here by name and ModeName by value, so a new mode needs a row for both.
const std::pair<std::string_view, PlatformData::Mode> kModeNames[] = {
    {"Unknown", PlatformData::Mode::Unknown},
    {"Debug", PlatformData::Mode::Debug},
    {"Release", PlatformData::Mode::Release},
};

// Pairs each name with its index cast to Vendor, which relies on kVendorNames following the enum's
// numbers: index 2 holds "GooglePlay" and becomes Vendor::GooglePlay.
std::vector<std::pair<std::string_view, Vendor>> VendorNamesList() {
    std::vector<std::pair<std::string_view, Vendor>> names;
    for (size_t i = 0; i < kVendorNames.size(); ++i)
        names.emplace_back(kVendorNames[i], static_cast<Vendor>(i));
    return names;
}

// An absent value becomes a default JsonValue, whereas a present but empty string is still written
// as a string.
JsonValue Text(const std::optional<std::string>& s) {
    return s ? JsonValue(*s) : JsonValue();
}

// Only a bare pointer is returned, without the view's length, so the names in the table must be
// zero-terminated. A type not in the table gives "Unknown" rather than an error.
const char* SettingTypeName(VumoSettingType type) {
    for (const auto& [name, value] : kVumoSettingTypeNames)
        if (value == type) return name.data();
    return "Unknown";
}

}  // namespace

// The Vendor type is written with its full path because inside the class the plain name finds the
// Vendor() method. The initializers follow the members' declaration order, which differs from the
// parameter order. The cross-promotion addresses are not parameters and stay absent for records
// built this way.
PlatformData::PlatformData(::vumo::platform::Vendor vendor, bool parentsEnabled, bool promoEnabled,
                           bool isTrackingEnabled, bool isRemoteConfigEnabled,
                           std::optional<std::string> adjustToken,
                           std::optional<std::string> storeURL,
                           std::optional<std::string> analyticsName,
                           std::optional<std::string> configurationId, Mode analyticsMode,
                           Mode crossPromoApiMode, bool settingsEnabled, bool crashlyticsEnabled,
                           std::optional<std::string> parentsURL, std::vector<VumoSetting> settings,
                           bool isTestRunnerBuild)
    : vendor_(vendor),
      settingsEnabled_(settingsEnabled),
      parentsEnabled_(parentsEnabled),
      promoEnabled_(promoEnabled),
      crashlyticsEnabled_(crashlyticsEnabled),
      isTrackingEnabled_(isTrackingEnabled),
      isRemoteConfigEnabled_(isRemoteConfigEnabled),
      adjustToken_(std::move(adjustToken)),
      storeURL_(std::move(storeURL)),
      parentsURL_(std::move(parentsURL)),
      analyticsName_(std::move(analyticsName)),
      configurationId_(std::move(configurationId)),
      analyticsMode_(analyticsMode),
      crossPromoApiMode_(crossPromoApiMode),
      settings_(std::move(settings)),
      isTestRunnerBuild_(isTestRunnerBuild) {}

PlatformData PlatformData::FromJson(std::string_view text) {
    JsonReader r = JsonReader::Parse(text);
    std::vector<VumoSetting> settings;
    // Toggle is the fallback type handed to GetEnum for each setting.
    for (const JsonReader& s : r.Objects("Settings"))
        settings.emplace_back(s.Get<std::string>("Key"),
                              s.GetEnum("Type", kVumoSettingTypeNames, VumoSettingType::Toggle),
                              s.Get<std::string>("DefaultValue"));
    // The arguments must follow the constructor's parameter order, not the member order:
    // neighbouring bools or optional strings that are swapped would still compile.
    PlatformData data(
        r.GetEnum("Vendor", VendorNamesList(), Vendor::Unknown), r.Get<bool>("ParentsEnabled"),
        r.Get<bool>("PromoEnabled"), r.Get<bool>("IsTrackingEnabled"),
        r.Get<bool>("IsRemoteConfigEnabled"), r.GetOptional<std::string>("AdjustToken"),
        r.GetOptional<std::string>("StoreURL"), r.GetOptional<std::string>("AnalyticsName"),
        r.GetOptional<std::string>("ConfigurationId"),
        r.GetEnum("AnalyticsMode", kModeNames, Mode::Unknown),
        r.GetEnum("CrossPromoApiMode", kModeNames, Mode::Unknown), r.Get<bool>("SettingsEnabled"),
        r.Get<bool>("CrashlyticsEnabled"), r.GetOptional<std::string>("ParentsURL"),
        std::move(settings), r.Get<bool>("IsTestRunnerBuild"));
    // These two have no constructor parameter, so they are set on the finished object before it is
    // returned.
    data.crossPromoDebugURL_ = r.GetOptional<std::string>("CrossPromoDebugURL");
    data.crossPromoReleaseURL_ = r.GetOptional<std::string>("CrossPromoReleaseURL");
    return data;
}

// A mode without a row comes back as its decimal number: Mode::Debug gives "Debug", a value cast
// from 7 gives "7".
std::string PlatformData::ModeName(Mode mode) {
    for (const auto& [name, value] : kModeNames)
        if (value == mode) return std::string(name);
    return std::to_string(static_cast<int32_t>(mode));
}

std::string PlatformData::ToString() const {
    // Starting from an explicit array keeps "Settings" a list even when there are none.
    JsonValue settings = JsonValue::array();
    for (const VumoSetting& s : settings_)
        settings.push_back(
            {{"Key", s.Key}, {"Type", SettingTypeName(s.Type)}, {"DefaultValue", s.DefaultValue}});
    // The keys repeat those FromJson reads, so a renamed key has to change in both places.
    JsonValue o = JsonValue::object();
    o["Vendor"] = VendorName(vendor_);
    o["SettingsEnabled"] = settingsEnabled_;
    o["ParentsEnabled"] = parentsEnabled_;
    o["PromoEnabled"] = promoEnabled_;
    o["CrashlyticsEnabled"] = crashlyticsEnabled_;
    o["IsTrackingEnabled"] = isTrackingEnabled_;
    o["IsRemoteConfigEnabled"] = isRemoteConfigEnabled_;
    o["AdjustToken"] = Text(adjustToken_);
    o["StoreURL"] = Text(storeURL_);
    o["ParentsURL"] = Text(parentsURL_);
    o["AnalyticsName"] = Text(analyticsName_);
    o["ConfigurationId"] = Text(configurationId_);
    o["AnalyticsMode"] = ModeName(analyticsMode_);
    o["CrossPromoApiMode"] = ModeName(crossPromoApiMode_);
    o["Settings"] = std::move(settings);
    o["IsTestRunnerBuild"] = isTestRunnerBuild_;
    o["CrossPromoDebugURL"] = Text(crossPromoDebugURL_);
    o["CrossPromoReleaseURL"] = Text(crossPromoReleaseURL_);
    return engine::Json::Compact(o);
}

}  // namespace vumo::platform
