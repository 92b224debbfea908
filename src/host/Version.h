#pragma once

#include <array>
#include <string>
#include <vector>

namespace vumo::orvix {

// The host-services library's version, for the device information, the service requests and
// the host's settings screen.
class Version {
  public:
    // Every version, oldest first: major, minor, build.
    static const std::vector<std::array<int, 3>>& History();
    // The newest, as "major.minor.build".
    static std::string Current();
};

}  // namespace vumo::orvix
