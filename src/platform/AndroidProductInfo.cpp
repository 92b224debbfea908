/*
 * Fills an Android product record from its JSON object, the shared fields through
 * ProductInfo::Read and then the Android ones.
 */
#include "src/platform/AndroidProductInfo.h"

#include "engine/json/JsonReader.h"

namespace vumo::platform {

void AndroidProductInfo::Read(const engine::JsonReader& r) {
    ProductInfo::Read(r);
    GooglePlayPass = r.Get<bool>("GooglePlayPass");
    MinSdkVersion = r.Get<int>("MinSdkVersion");
    UseExpansionFile = r.Get<bool>("UseExpansionFile");
    RemovePermissions = r.Get<bool>("RemovePermissions");
    PermissionsToRemove = r.Get<std::vector<std::string>>("PermissionsToRemove");
    SettingsEnabled = r.Get<bool>("SettingsEnabled");
    // Entries are appended below, so without this a second Read on the same object would keep the
    // old settings, while the plain fields are simply overwritten.
    Settings.clear();
    for (const engine::JsonReader& s : r.Objects("Settings"))
        Settings.emplace_back(s.Get<std::string>("Key"),
                              s.GetEnum("Type", kVumoSettingTypeNames, VumoSettingType::Toggle),
                              s.Get<std::string>("DefaultValue"));
    CrashlyticsEnabled = r.Get<bool>("CrashlyticsEnabled");
}

}  // namespace vumo::platform
