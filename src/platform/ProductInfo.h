#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/VumoKVP.h"
#include "src/platform/VumoRemoteConfig.h"

namespace engine {
class JsonReader;
}

namespace vumo::platform {

// One product configuration of a vendor: identity, store, analytics, tiles, the remote configs
// it declares and custom values. Authored per build; at run time only the remote-config
// declarations are asked about.
class ProductInfo {
  public:
    virtual ~ProductInfo() = default;

    std::optional<std::string> ConfigurationId;
    std::optional<std::string> DisplayName, AnalyticsName, Identifier, Version, StoreUrl;
    std::optional<std::vector<std::string>> Scenes;
    std::optional<std::string> AdjustToken;
    std::string DefineSymbols;
    bool TrackingEnabled = true;
    int32_t MixpanelMode = 0;
    bool ParentsEnabled = true;
    std::optional<std::string> ParentsUrl;
    bool PromoEnabled = true;
    int32_t CrossPromoAPI = 0;
    std::optional<std::vector<VumoKVP>> CustomValues;
    std::optional<std::vector<VumoRemoteConfig>> RemoteConfig;

    // The kind's name as the resource writes it ("Android", "GooglePlay", "iOS", "Windows").
    virtual std::string Kind() const { return "Product"; }

    bool RemoteConfigEnabled() const { return RemoteConfig && !RemoteConfig->empty(); }
    bool HasScene(std::string_view name) const;
    // The value of the first custom entry with that key; none when there is none.
    std::optional<std::string> GetCustomValue(std::string_view key) const;
    // Whether the text starts with dotted numbers, at least two, without leading zeros.
    static bool CheckVersion(std::string_view text);

    // Fills the fields of this kind from a resource object (keys as the field names).
    virtual void Read(const engine::JsonReader& r);
};

}  // namespace vumo::platform
