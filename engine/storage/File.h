#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file reading and writing for the documents folder. Writes are atomic (AtomicFile).
//
// Reads take regular files only: a folder, a device (/dev/zero), a pipe or a socket is refused
// before it is opened (a pipe without a writer would block for ever), and so is a link that
// loops or leads nowhere. Every read is bounded: a file larger than its kind allows is refused
// by its size before reading and again while reading, for files that grow meanwhile or report
// no size (/proc). Nothing throws.
class File {
  public:
    // Text read whole: scripts, the store, JSON data, snippets, configuration.
    static constexpr size_t kMaxTextBytes = size_t{4} << 20;
    // Pictures (within the decoders' own picture limits) and sounds.
    static constexpr size_t kMaxMediaBytes = size_t{128} << 20;

    // Why a read failed, for callers that treat them apart (the store keeps a file it could
    // not read for the moment, and sets aside one that can never be read).
    enum class Problem {
        None,
        Missing,     // nothing by that name
        NotAFile,    // a folder, device, pipe or socket; a link that loops or leads nowhere
        TooLarge,    // beyond the limit, by its size or while read
        Unreadable,  // refused or failed by the system (permissions, I/O errors)
    };

    static bool Exists(const std::string& path);
    // False (and `out` empty) when the file cannot be read; the reason in `error` if given,
    // a sentence that names the path ("... is a folder, not a file").
    static bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out,
                             std::string* error = nullptr, size_t maxBytes = kMaxMediaBytes,
                             Problem* problem = nullptr);
    static bool ReadAllText(const std::string& path, std::string& out, std::string* error = nullptr,
                            size_t maxBytes = kMaxTextBytes, Problem* problem = nullptr);
    // Why `path` cannot be read as a file ("" when it is a regular file or missing): a
    // folder, a device, a pipe, a link that loops or leads nowhere.
    static std::string WhyNotAFile(const std::string& path);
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
