#pragma once

#include <vector>

#include "src/host/App.h"

namespace vumo::orvix {

// The cross-promotion service's first answer: the maker's apps.
struct ServiceConfigData {
    std::vector<App> Apps;
};

}  // namespace vumo::orvix
