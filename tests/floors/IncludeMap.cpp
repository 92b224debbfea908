/*
 * Reads include lines as plain text and checks them against folder rules. ReadIncludes turns a
 * source tree into a sorted list of includes, which CheckFloors and CheckForbidden walk to collect
 * readable breaches; ReadFloors supplies the floor order that CheckFloors needs. No preprocessing
 * takes place, so an include inside a disabled #if block counts like any other.
 */
#include "tests/floors/IncludeMap.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace floors_test {

namespace fs = std::filesystem;

namespace {

// A text shorter than the prefix compares as different, so "GL" does not start with "GL/".
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "src/host/camera/Native.h" -> "host/camera".
std::string SrcFolderOf(const std::string& path) {
    // Drops the four characters of "src/", so callers must have checked that prefix. A file
    // directly in src/ gives an empty folder name.
    const std::string inner = path.substr(4);
    const size_t slash = inner.rfind('/');
    return slash == std::string::npos ? "" : inner.substr(0, slash);
}

// The added slash stops "engine/graphics" from also covering a folder such as "engine/graphics2".
bool InFolder(const std::string& file, const std::string& folder) {
    return StartsWith(file, folder + "/");
}

}  // namespace

std::vector<Include> ReadIncludes(const fs::path& root, const std::string& folder) {
    // Group 1 is the opening quote or bracket, group 2 the path. The anchor leaves out lines that
    // start with a // comment.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<fs::path> files;
    const fs::path top = root / folder;
    // The directory iterator would throw on a missing folder; such a folder has no includes
    // instead.
    if (!fs::is_directory(top)) return {};
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c"))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the breach lists the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<Include> out;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        int number = 0;
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (!std::regex_search(line, m, include)) continue;
            // generic_string writes forward slashes on every platform, as the prefix checks
            // expect.
            out.push_back(
                {fs::relative(file, root).generic_string(), number, m[2].str(), m[1].str() == "<"});
        }
    }
    return out;
}

std::vector<std::vector<std::string>> ReadFloors(const fs::path& map) {
    std::ifstream in(map);
    std::vector<std::vector<std::string>> floors;
    bool marked = false, inside = false;
    for (std::string line; std::getline(in, line);) {
        // Everything up to and including the marker line is skipped, so earlier fenced blocks are
        // not taken for the map.
        if (!marked) {
            marked = line.find("<!-- floors -->") != std::string::npos;
            continue;
        }
        if (StartsWith(line, "```")) {
            if (inside) return floors;
            inside = true;
            continue;
        }
        if (!inside) continue;
        std::istringstream words(line);
        std::vector<std::string> floor;
        for (std::string w; words >> w;) floor.push_back(w);
        // A blank line makes no floor and so does not shift the numbers of those below it.
        if (!floor.empty()) floors.push_back(floor);
    }
    // Reached when the marker or either fence is missing, or the file cannot be read; floors
    // gathered so far are dropped.
    return {};
}

Findings CheckFloors(const std::vector<Include>& srcIncludes,
                     const std::vector<std::vector<std::string>>& floors) {
    Findings f;
    std::map<std::string, int> level;  // 0 = top
    for (size_t i = 0; i < floors.size(); ++i)
        for (const std::string& folder : floors[i]) level[folder] = static_cast<int>(i);

    std::set<std::string> unplaced;
    std::map<std::string, std::set<std::string>> sameFloor;
    for (const Include& inc : srcIncludes) {
        // Angled includes are passed over before the folder is looked up, so they never make a
        // folder count as unplaced.
        if (inc.angled || !StartsWith(inc.file, "src/")) continue;
        const std::string from = SrcFolderOf(inc.file);
        if (!level.count(from)) {
            unplaced.insert(from);
            continue;
        }
        if (!StartsWith(inc.path, "src/")) continue;
        const std::string to = SrcFolderOf(inc.path);
        if (to == from) continue;
        // Tested before level[to] is used, because operator[] would add the unknown folder as 0,
        // the top floor.
        if (!level.count(to)) {
            unplaced.insert(to);
            continue;
        }
        // A smaller number is higher: with top 0 and bottom 2, bottom including top gives 0 < 2, a
        // breach. The reverse is allowed and leaves no record.
        if (level[to] < level[from])
            f.breaches.push_back(inc.file + ":" + std::to_string(inc.line) + ": src/" + from +
                                 " includes " + inc.path + ", a floor above it");
        else if (level[to] == level[from])
            sameFloor[from].insert(to);
    }
    for (const std::string& folder : unplaced)
        f.breaches.push_back("src/" + folder + " is on no floor of the map");

    // Folders on one floor may use each other, but never round in a circle.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    // Depth-first walk in which `path` holds the folders from the start to the current one.
    // Meeting a folder still on the path closes a circle: with mid, side on the path and side
    // using mid, the text runs from mid to the end and then names mid again.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        state[v] = 1;
        path.push_back(v);
        // operator[] may add an empty entry while the loop below walks the same map; std::map
        // keeps its iterators and references valid through that.
        for (const std::string& w : sameFloor[v]) {
            if (state[w] == 1) {
                std::string cycle;
                for (auto it = std::find(path.begin(), path.end(), w); it != path.end(); ++it)
                    cycle += "src/" + *it + " -> ";
                f.breaches.push_back("include cycle: " + cycle + "src/" + w);
            } else if (state[w] == 0) {
                visit(w);
            }
        }
        path.pop_back();
        // A finished folder is not entered again, which ends the walk and keeps a cycle from being
        // repeated from another start.
        state[v] = 2;
    };
    for (const auto& [folder, uses] : sameFloor)
        if (state[folder] == 0) visit(folder);
    return f;
}

Findings CheckForbidden(const std::vector<Include>& includes,
                        const std::vector<std::string>& forbidden,
                        const std::vector<std::string>& allowedFolders) {
    Findings f;
    for (const Include& inc : includes) {
        const bool allowed =
            std::any_of(allowedFolders.begin(), allowedFolders.end(),
                        [&](const std::string& a) { return InFolder(inc.file, a); });
        if (allowed) continue;
        for (const std::string& prefix : forbidden)
            if (StartsWith(inc.path, prefix))
                f.breaches.push_back(inc.file + ":" + std::to_string(inc.line) + ": includes " +
                                     inc.path);
    }
    return f;
}

}  // namespace floors_test
