#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tiko::test {

// A test's own folder under the system's temporary folder, emptied when it is made and removed
// when it goes out of scope: also when an assertion ends the test early, so a failing run does
// not leave installs or browser copies behind on a shared disk.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("tiko-" + name + "-" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

  private:
    std::filesystem::path path_;
};

}  // namespace tiko::test
