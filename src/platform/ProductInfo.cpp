/*
 * Fills the product fields shared by all kinds from a JSON object and answers lookups in them.
 * Read keeps absent lists apart from empty ones, and the lookups treat an absent list as having no
 * match. Derived kinds call Read first and then add their own fields.
 */
#include "src/platform/ProductInfo.h"

#include <regex>

#include "engine/json/JsonReader.h"

namespace vumo::platform {

bool ProductInfo::HasScene(std::string_view name) const {
    if (!Scenes) return false;
    for (const std::string& s : *Scenes)
        if (s == name) return true;
    return false;
}

// A key whose value is empty returns an empty string, which differs from the nullopt of a missing
// key.
std::optional<std::string> ProductInfo::GetCustomValue(std::string_view key) const {
    if (!CustomValues) return std::nullopt;
    for (const VumoKVP& kvp : *CustomValues)
        if (kvp.Key == key) return kvp.Value;
    return std::nullopt;
}

bool ProductInfo::CheckVersion(std::string_view text) {
    // Compiled once and shared by later calls. "1.2.3" matches as 1, .2, .3; "1" fails because at
    // least one dotted part is needed, and "01.2" fails because after the 0 a dot must follow.
    static const std::regex kVersion(R"(^(?:0|[1-9][0-9]*)(?:\.(0|[1-9][0-9]*))+)");
    // The match must begin at the first character but may end early, so "1.2-beta" passes.
    return std::regex_search(text.begin(), text.end(), kVersion,
                             std::regex_constants::match_continuous);
}

void ProductInfo::Read(const engine::JsonReader& r) {
    ConfigurationId = r.GetOptional<std::string>("ConfigurationId");
    DisplayName = r.GetOptional<std::string>("DisplayName");
    AnalyticsName = r.GetOptional<std::string>("AnalyticsName");
    Identifier = r.GetOptional<std::string>("Identifier");
    Version = r.GetOptional<std::string>("Version");
    StoreUrl = r.GetOptional<std::string>("StoreUrl");
    Scenes = r.GetOptional<std::vector<std::string>>("Scenes");
    AdjustToken = r.GetOptional<std::string>("AdjustToken");
    DefineSymbols = r.Get<std::string>("DefineSymbols", "");
    // Tracking, parents and promo are on when their keys are missing, the same as in a record that
    // was never read.
    TrackingEnabled = r.Get<bool>("TrackingEnabled", true);
    MixpanelMode = r.Get<int>("MixpanelMode", 0);
    ParentsEnabled = r.Get<bool>("ParentsEnabled", true);
    ParentsUrl = r.GetOptional<std::string>("ParentsUrl");
    PromoEnabled = r.Get<bool>("PromoEnabled", true);
    CrossPromoAPI = r.Get<int>("CrossPromoAPI", 0);
    if (r.Has("CustomValues")) {
        // Makes a present but empty list differ from an absent one, and drops entries from an
        // earlier Read. Without the key the old list stays as it was.
        CustomValues.emplace();
        for (const engine::JsonReader& kvp : r.Objects("CustomValues"))
            CustomValues->push_back({kvp.Get<std::string>("Key"), kvp.Get<std::string>("Value")});
    }
    if (r.Has("RemoteConfig")) {
        static const std::pair<std::string_view, VumoConfigType> kTypes[] = {
            {"String", VumoConfigType::String},
            {"Boolean", VumoConfigType::Boolean},
            {"Number", VumoConfigType::Number},
        };
        // An empty list here still leaves RemoteConfigEnabled() false, since that asks for at
        // least one entry.
        RemoteConfig.emplace();
        for (const engine::JsonReader& c : r.Objects("RemoteConfig"))
            RemoteConfig->push_back({c.Get<std::string>("Key"),
                                     c.GetEnum("Type", kTypes, VumoConfigType::String),
                                     c.Get<std::string>("DefaultValue")});
    }
}

}  // namespace vumo::platform
