#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file reading and writing for the documents folder. Writes are atomic (AtomicFile).
class File {
  public:
    static bool Exists(const std::string& path);
    // False (and `out` empty) when the file cannot be read; the reason in `error` if given.
    static bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out,
                             std::string* error = nullptr);
    static bool ReadAllText(const std::string& path, std::string& out,
                            std::string* error = nullptr);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data);
    static bool WriteAllText(const std::string& path, std::string_view text);
    // Adds text to the end of a file (made if missing). The whole file is rewritten atomically,
    // so a crash never leaves half a line; meant for small text files.
    static bool AppendAllText(const std::string& path, std::string_view text);
    // True when the file is gone afterwards (also when it never existed).
    static bool Delete(const std::string& path);
    // `folder` + "/" + `name`.
    static std::string Combine(std::string_view folder, std::string_view name);
};

}  // namespace engine
