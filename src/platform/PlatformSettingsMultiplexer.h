#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "src/platform/PlatformData.h"
#include "src/platform/PlatformSettingsPrefab.h"

namespace vumo::platform {

// The product configurations of every vendor, one settings holder per vendor, from the
// resource "PlatformSettingsMultiplexer" (a JSON object: "Prefabs", a list of holders, each
// with "m_Platform" and "ProductInfos", each product info with its "Kind" and its fields).
class PlatformSettingsMultiplexer {
  public:
    static constexpr const char* kResourceName = "PlatformSettingsMultiplexer";

    // The resource, read on first use and kept while the application runs; null once the
    // application has started quitting, and when the resource cannot be read (logged once).
    static std::shared_ptr<PlatformSettingsMultiplexer> Instance();
    // Reads the resource's text; throws engine::JsonError when it is malformed.
    static std::shared_ptr<PlatformSettingsMultiplexer> FromJson(std::string_view text);
    // Tests and tools: use this one instead of the resource (until the process state is reset).
    static void UseInstance(std::shared_ptr<PlatformSettingsMultiplexer> instance);
    // From the application's quit: no instance is handed out any more.
    static void OnApplicationQuit();

    // None for Unknown and for vendors without a holder.
    std::shared_ptr<PlatformSettingsPrefab> GetPrefab(Vendor vendor) const;
    void SetPrefab(Vendor vendor, std::shared_ptr<PlatformSettingsPrefab> holder);

    // The product info whose configuration id is the platform data's; throws
    // std::runtime_error ("Could not find product info with with config id ...") when the
    // vendor has no holder or no record matches.
    std::shared_ptr<ProductInfo> GetProductInfoFromPlatformData(const PlatformData& data) const;

  private:
    std::array<std::shared_ptr<PlatformSettingsPrefab>, kVendorNames.size()> prefabs_;
};

}  // namespace vumo::platform
