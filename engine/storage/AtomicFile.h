#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Replaces a file so that a crash at any moment leaves either the old file or the new one,
// never half of either: the bytes go to a temporary file in the same folder, are flushed to
// the disk, and the temporary is renamed over the target. Every file the game writes goes
// through here.
class AtomicFile {
  public:
    // False with the reason in `error` (also logged) when anything fails. Until the rename the
    // old file is then untouched and no temporary is left behind; when only the flush of the
    // folder after the rename fails, the new file is in place but not yet safe from a power cut.
    static bool Write(const std::string& path, const void* data, size_t size,
                      std::string* error = nullptr);
    // The same without the log line, for writers on other threads that report on the main one.
    static bool WriteQuietly(const std::string& path, const void* data, size_t size,
                             std::string& error);
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data,
                           std::string* error = nullptr) {
        return Write(path, data.data(), data.size(), error);
    }
    static bool WriteText(const std::string& path, std::string_view text,
                          std::string* error = nullptr) {
        return Write(path, text.data(), text.size(), error);
    }

    // Like Write, but never replaces a file: when `path` is already taken, returns false with
    // `taken` set, so that the caller can try another name. Logs nothing (the reason of a failure
    // goes to `error`), so that it can run on a worker thread and be reported on the caller's.
    static bool WriteNew(const std::string& path, const void* data, size_t size,
                         std::string* error = nullptr, bool* taken = nullptr);

    // The temporary's name for a target: hidden, beside it, unique to this write and never the
    // name of a leftover from an earlier run (random bits, not only the process id).
    static std::string TemporaryPath(const std::string& path);

    // Removes the temporaries that writes killed half-way left in a folder; those of writes
    // still at work (in any process) stay. The game sweeps its documents folder at start.
    // Returns how many were removed.
    static int SweepTemporaries(const std::string& folder);
    // How many writes have been completed so far, from any thread: a storage that must be
    // flushed on its own (the browser's) follows it.
    static uint64_t commits();

    // For tests: runs when the temporary is complete and on the disk, just before the rename.
    static inline std::function<void(const std::string& temporaryPath)> beforeRename;
    // For tests: runs after the rename, before the folder is flushed.
    static inline std::function<void(const std::string& path)> afterRename;
};

}  // namespace engine
