/*
 * Keeps the version list and takes the current version from its last entry, so a new version has
 * to be appended at the end.
 */
#include "src/host/Version.h"

namespace vumo::orvix {

const std::vector<std::array<int, 3>>& Version::History() {
    static const std::vector<std::array<int, 3>> history = {
        {1, 0, 0}, {2, 0, 1}, {2, 1, 0}, {2, 2, 0}, {2, 2, 1}, {2, 2, 2},
        {2, 2, 3}, {2, 2, 4}, {2, 2, 5}, {2, 2, 6}, {2, 3, 0}, {2, 3, 1},
    };
    return history;
}

std::string Version::Current() {
    // With {2, 3, 1} as the last entry the text is "2.3.1".
    const auto& v = History().back();
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]);
}

}  // namespace vumo::orvix
