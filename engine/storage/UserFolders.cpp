/*
 * Works out which folder pictures go to, trying one source after another. Pictures asks the
 * environment, then passes the text of the user-dirs file to FromUserDirs, and at last falls back
 * to a fixed name below the home folder. Nothing is remembered between calls, and the folder is
 * only named, not created.
 */
#include "engine/storage/UserFolders.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

// An unset variable and an empty one both give "", so callers need a single empty() test.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : "";
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string UserFolders::FromUserDirs(std::string_view text, std::string_view key,
                                      std::string_view home) {
    // A match does not end the loop: a later valid line replaces the folder, while a later
    // malformed one leaves it as it was.
    std::string found;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // This is only a prefix test: XDG_PICTURES_DIR_OLD passes it, but is dropped below because
        // "_OLD" does not begin with '='.
        if (line.substr(0, key.size()) != key) continue;
        std::string_view value = Trim(line.substr(key.size()));
        if (value.empty() || value.front() != '=') continue;
        value = Trim(value.substr(1));
        // A lone quote is both front and back; without the size test, size() - 2 would wrap
        // around.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The file allows "$HOME/..." or an absolute path, nothing else.
        if (value == "$HOME" || value.substr(0, 6) == "$HOME/")
            found = std::string(home) + std::string(value.substr(5));
        else if (!value.empty() && value.front() == '/')
            found = std::string(value);
    }
    return found;
}

std::string UserFolders::Pictures() {
    if (std::string env = Env("XDG_PICTURES_DIR"); !env.empty()) return env;
    std::string home = Env("HOME");
    // With no HOME the paths become relative to the working directory, as in "./.config".
    if (home.empty()) home.assign(1, '.');  // not = ".": a false -Wrestrict in GCC 12 -O3
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::string text, error;
    File::Problem problem = File::Problem::None;
    // A few lines of names; anything larger is not that file.
    constexpr size_t kMaxUserDirsBytes = 64 * 1024;
    if (File::ReadAllText(config + "/user-dirs.dirs", text, &error, kMaxUserDirsBytes, &problem)) {
        std::string folder = FromUserDirs(text, "XDG_PICTURES_DIR", home);
        // A pictures folder that is the home folder itself would scatter albums in it.
        if (!folder.empty() && std::filesystem::path(folder) != std::filesystem::path(home))
            return folder;
    } else if (problem != File::Problem::Missing) {
        Log::Warning(Format("The user's folders cannot be read: {}; pictures go to {}/Pictures",
                            error, home));
    }
    return home + "/Pictures";
}

}  // namespace engine
