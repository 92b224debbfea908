// The desktop's user-dirs.dirs (a file the user edits): the pictures folder read from it is
// nothing, an absolute path, or one below the home folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/storage/UserFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string home = "/home/kid";
    std::string folder = engine::UserFolders::FromUserDirs(text, "XDG_PICTURES_DIR", home);
    if (!folder.empty() && folder.front() != '/') std::abort();
    if (folder.find('\n') != std::string::npos) std::abort();
    return 0;
}
