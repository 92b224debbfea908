#pragma once

#include "src/platform/AndroidProductInfo.h"

namespace vumo::platform {

// An Android product configuration published on Google Play.
class GooglePlayProductInfo : public AndroidProductInfo {
  public:
    std::string Kind() const override { return "GooglePlay"; }
};

}  // namespace vumo::platform
