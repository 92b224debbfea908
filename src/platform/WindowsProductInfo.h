#pragma once

#include "src/platform/ProductInfo.h"

namespace vumo::platform {

// A product configuration for a Windows store.
class WindowsProductInfo : public ProductInfo {
  public:
    std::string Kind() const override { return "Windows"; }
};

}  // namespace vumo::platform
