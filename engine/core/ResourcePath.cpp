/*
 * Turns a relative resource name into a file path inside a given folder, or an empty string. The
 * text is checked first, then the real location on disk, since a link can lead elsewhere though
 * its name looks harmless.
 */
#include "engine/core/ResourcePath.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

bool ResourcePath::IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= allows one more pass after a trailing slash: "a/b/" ends with an empty part and is
    // refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

bool ResourcePath::IsInside(const std::string& folder, const std::string& file) {
    std::error_code ec;
    // Canonical paths have links and dots resolved and must exist, so a missing folder or file
    // gives false.
    fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec)) return false;
    // Whole parts compared: "/a/Resources2/x" is not inside "/a/Resources".
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() && realAt != real.end();
}

std::string ResourcePath::Resolve(const std::string& folder, std::string_view path,
                                  std::string_view extension) {
    if (!IsSafe(path)) return "";
    std::string file = folder;
    file += '/';
    file += path;
    file += extension;
    return IsInside(folder, file) ? file : "";
}

}  // namespace engine
