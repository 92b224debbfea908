#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace floors_test {

// One #include of a source file: the file (relative to the tree's root), its line and the path
// as written between the quotes or angle brackets.
struct Include {
    std::string file;
    int line = 0;
    std::string path;
    bool angled = false;
};

// Every #include of the .h, .cpp and .c files under `root`/`folder`, in path order.
std::vector<Include> ReadIncludes(const std::filesystem::path& root, const std::string& folder);

// The game's floors, top first, each a list of folders relative to src/, as the fenced block
// after the line "<!-- floors -->" in the map lists them (one floor a line, folders separated
// by spaces). Empty when the marker or the block is missing.
std::vector<std::vector<std::string>> ReadFloors(const std::filesystem::path& map);

// What the rules found, one readable line per breach.
struct Findings {
    std::vector<std::string> breaches;
};

// src/ folders on their floors: an include of a folder on a higher floor, a folder no floor
// names, and a cycle among the folders of one floor are breaches.
Findings CheckFloors(const std::vector<Include>& srcIncludes,
                     const std::vector<std::vector<std::string>>& floors);

// Includes whose path starts with one of `forbidden`, in files outside every folder of
// `allowedFolders` (paths relative to the root, "engine/backends").
Findings CheckForbidden(const std::vector<Include>& includes,
                        const std::vector<std::string>& forbidden,
                        const std::vector<std::string>& allowedFolders);

}  // namespace floors_test
