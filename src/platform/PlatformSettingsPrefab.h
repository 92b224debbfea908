#pragma once

#include <memory>
#include <vector>

#include "src/platform/ProductInfo.h"
#include "src/platform/Vendor.h"

namespace vumo::platform {

// The settings holder of one vendor: its product configurations.
class PlatformSettingsPrefab {
  public:
    Vendor m_Platform = Vendor::Unknown;
    std::vector<std::shared_ptr<ProductInfo>> ProductInfos;
};

}  // namespace vumo::platform
