#pragma once

#include "src/platform/ProductInfo.h"

namespace vumo::platform {

// A product configuration for Apple's store.
class iOSProductInfo : public ProductInfo {
  public:
    std::string Kind() const override { return "iOS"; }
};

}  // namespace vumo::platform
