/*
 * Adds the Android build options to ProductInfo; Read extends the base reader with them, so a
 * record is read through the one virtual call.
 */
#pragma once

#include <vector>

#include "src/platform/ProductInfo.h"
#include "src/platform/VumoSetting.h"

namespace vumo::platform {

// A product configuration for an Android store.
class AndroidProductInfo : public ProductInfo {
  public:
    bool GooglePlayPass = false;
    int32_t MinSdkVersion = 0;
    bool UseExpansionFile = false;
    bool RemovePermissions = false;
    std::vector<std::string> PermissionsToRemove;
    bool SettingsEnabled = false;
    std::vector<VumoSetting> Settings;
    bool CrashlyticsEnabled = false;

    // GooglePlayProductInfo overrides this alone and inherits the fields and Read.
    std::string Kind() const override { return "Android"; }
    void Read(const engine::JsonReader& r) override;
};

}  // namespace vumo::platform
