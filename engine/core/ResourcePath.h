#pragma once

#include <string>
#include <string_view>

namespace engine {

// Resource paths ("Textures/Stamps/Stamp12") come from scenes, stored entries and files, so
// every loader turns them into file names here: a path that could leave the resources folder,
// or a file whose real place (links followed) lies outside it, is refused.
class ResourcePath {
  public:
    // Relative, with "/" between non-empty parts, none of them "." or "..", no "\" and no NUL.
    static bool IsSafe(std::string_view path);
    // <folder>/<path><extension> when the path is safe and names a regular file whose real
    // place is inside the real folder; "" otherwise.
    static std::string Resolve(const std::string& folder, std::string_view path,
                               std::string_view extension);
    // The same for a file name that sits beside another file (a sheet's picture): one part,
    // safe, and inside `folder`.
    static bool IsInside(const std::string& folder, const std::string& file);
};

}  // namespace engine
