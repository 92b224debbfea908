#pragma once

#include <string>
#include <string_view>

namespace engine {

// The user's own folders as the desktop names them (the XDG user directories): the environment
// variable first, then the line in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs),
// then the usual folder in the home folder.
class UserFolders {
  public:
    // The pictures folder: $XDG_PICTURES_DIR, XDG_PICTURES_DIR="..." in user-dirs.dirs, or
    // ~/Pictures.
    static std::string Pictures();

    // The folder `key` ("XDG_PICTURES_DIR") names in the text of a user-dirs.dirs file, with
    // "$HOME" at its start replaced by `home`; empty when the file does not name it, or names
    // something other than an absolute path or one below $HOME.
    static std::string FromUserDirs(std::string_view text, std::string_view key,
                                    std::string_view home);
};

}  // namespace engine
