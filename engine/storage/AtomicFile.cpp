#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/RenameNoReplace.h"

namespace engine {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string ErrnoText(int e) {
    return std::strerror(e);
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power cut. 0 or the errno of what failed.
int SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// 64 bits no earlier boot or process can have chosen the same way: a process id comes round
// again after a restart, a leftover temporary of the same name with it.
uint64_t Unpredictable() {
    uint64_t bits = 0;
#ifdef __linux__
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
#else
    if (::getentropy(&bits, sizeof bits) == 0) return bits;
#endif
    // No entropy yet (very early boot): the clock and the address space differ enough.
    uint64_t now =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ (reinterpret_cast<uintptr_t>(&bits) << 16) ^ static_cast<uint64_t>(::getpid());
}

std::atomic<uint64_t> g_commits{0};

bool IsTemporaryName(const std::string& name) {
    return name.size() > kTemporaryMark.size() + 1 && name[0] == '.' &&
           name.find(kTemporaryMark) != std::string::npos;
}

}  // namespace

uint64_t AtomicFile::commits() {
    return g_commits.load(std::memory_order_acquire);
}

std::string AtomicFile::TemporaryPath(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path target(path);
    char unique[64];
    std::snprintf(unique, sizeof unique, "%d-%u-%016llx", static_cast<int>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned long long>(Unpredictable()));
    // Appended piece by piece: GCC 12 misreads `"." + string + ...` as overlapping copies.
    std::string name(".");
    name.append(target.filename().string()).append(kTemporaryMark).append(unique);
    return (target.parent_path() / name).string();
}

namespace {

struct Failure {
    const char* what;
    int err;
};

// A new temporary file beside `path`, already locked when its name appears, so that a sweep
// starting at that moment (another instance of the game) cannot take it for a leftover; the
// lock is held until the file is closed or the process dies. A name already taken (however
// unlikely) is never overwritten: another is chosen. -1 with errno set on failure.
int CreateLockedTemporary(const std::string& path, std::string& temp) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX | LOCK_NB);
        char self[32];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        for (int attempt = 0; attempt < 8; ++attempt) {
            temp = AtomicFile::TemporaryPath(path);
            if (::linkat(AT_FDCWD, self, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
            if (errno != EEXIST) break;
        }
        // Unnamed files cannot be linked here (no /proc): fall back to a named one.
        ::close(fd);
    }
    fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = AtomicFile::TemporaryPath(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

// A new temporary beside `path` holding the bytes, flushed to the disk and still open: its lock
// keeps SweepTemporaries away until the descriptor is closed. On failure nothing is left.
std::optional<Failure> WriteTemporary(const std::string& path, const void* data, size_t size,
                                      std::string& temp, int& fd) {
    fd = CreateLockedTemporary(path, temp);
    if (fd < 0) return Failure{"cannot create a temporary file", errno};
    int err = 0;
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), size, err)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Failure{"cannot write the temporary file", err};
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Failure{"cannot flush the temporary file", err};
    }
    return std::nullopt;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const void* data, size_t size, std::string* error) {
    std::string text;
    if (WriteQuietly(path, data, size, text)) return true;
    Log::Error(text);
    if (error) *error = text;
    return false;
}

bool AtomicFile::WriteQuietly(const std::string& path, const void* data, size_t size,
                              std::string& error) {
    auto fail = [&](const char* what, int e, const std::string& temp) {
        if (!temp.empty()) ::unlink(temp.c_str());
        error = Format("Couldn't write {}: {}: {}", path, what, ErrnoText(e));
        return false;
    };
    if (path.empty() || std::filesystem::path(path).filename().empty()) {
        error = Format("Couldn't write \"{}\": not a file name", path);
        return false;
    }

    std::string temp;
    int fd = -1;
    if (auto failure = WriteTemporary(path, data, size, temp, fd))
        return fail(failure->what, failure->err, "");

    if (beforeRename) beforeRename(temp);

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::close(fd);
        return fail("cannot replace the file", err, temp);
    }
    // Closed after the rename, so the lock covers the whole life of the temporary name.
    if (::close(fd) != 0) return fail("cannot close the file", errno, "");

    if (afterRename) afterRename(path);

    // The new content is in place, but a power cut could still bring the old name back: the
    // caller must know the write is not yet safe (and try again).
    if (int e = SyncFolder(std::filesystem::path(path).parent_path()))
        return fail("cannot flush the folder after the rename", e, "");
    g_commits.fetch_add(1, std::memory_order_release);
    return true;
}

bool AtomicFile::WriteNew(const std::string& path, const void* data, size_t size,
                          std::string* error, bool* taken) {
    if (taken) *taken = false;
    auto fail = [&](const char* what, int e, const std::string& temp) {
        if (!temp.empty()) ::unlink(temp.c_str());
        if (error) *error = Format("Couldn't write {}: {}: {}", path, what, ErrnoText(e));
        return false;
    };
    if (path.empty() || std::filesystem::path(path).filename().empty()) {
        if (error) *error = Format("Couldn't write \"{}\": not a file name", path);
        return false;
    }

    std::string temp;
    int fd = -1;
    if (auto failure = WriteTemporary(path, data, size, temp, fd))
        return fail(failure->what, failure->err, "");

    if (beforeRename) beforeRename(temp);

    // Only a rename (or, where the file system cannot do that, a link) that refuses an existing
    // name gives the file its own.
    int err = 0;
    if (RenameNoReplace(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        if (err == EINVAL || err == ENOSYS) {
            err = ::link(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
            if (err == 0) ::unlink(temp.c_str());
        }
    }
    if (err != 0) {
        ::close(fd);
        if (err == EEXIST) {
            ::unlink(temp.c_str());
            if (taken) *taken = true;
            if (error) *error = Format("{} already exists", path);
            return false;
        }
        return fail("cannot give the file its name", err, temp);
    }
    if (::close(fd) != 0) return fail("cannot close the file", errno, "");

    if (afterRename) afterRename(path);

    if (int e = SyncFolder(std::filesystem::path(path).parent_path()))
        return fail("cannot flush the folder after the rename", e, "");
    g_commits.fetch_add(1, std::memory_order_release);
    return true;
}

int AtomicFile::SweepTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!IsTemporaryName(name) || !it->is_regular_file(ec)) continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A writer still at work holds the lock; a dead one has left it free.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(it->path().c_str()) == 0) {
                ++removed;
                Log::Info(Format("Removed the leftover temporary file {}", it->path().string()));
            }
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace engine
