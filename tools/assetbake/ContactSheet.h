#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace assetbake {

// Lays every PNG under resourcesDir out on one page, each scaled into a cell over a checker
// board (so transparency shows) with its resource path written under it. With `sprites`, the
// sprites of every atlas are laid out instead, each under "<atlas>/<sprite>". Returns false and
// logs the reason when nothing can be drawn or written. A non-empty `filter` keeps only the
// pictures whose name contains it.
bool WriteContactSheet(const std::filesystem::path& resourcesDir,
                       const std::filesystem::path& outPng, bool sprites, const std::string& filter,
                       std::ostream& log);

}  // namespace assetbake
