#pragma once

#include <string>

namespace desktop {

// A random identity of this installation (16 hexadecimal digits), made on first use and kept
// in the documents folder, as an Android id is kept per app and device.
class InstallId {
  public:
    static constexpr const char* kFileName = "install-id.txt";
    // The stored id; a missing or damaged file gets a new one.
    static std::string Get();
    static bool IsWellFormed(const std::string& id);
};

}  // namespace desktop
