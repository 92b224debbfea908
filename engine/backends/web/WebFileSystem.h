#pragma once

namespace engine {

// The page's files, mended where the toolchain's file system falls short: a file renamed over
// another (every atomic write ends so) left the replaced one in the file system's index of
// names, so that once the new file was deleted, the name found the old one again and a deleted
// file came back with its old contents.
class WebFileSystem {
  public:
    static void Install();
};

}  // namespace engine
