#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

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

// Makes the rename itself survive a power cut; a failure here does not undo the write.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string AtomicFile::TemporaryPath(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path target(path);
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                       "-" + std::to_string(counter.fetch_add(1));
    return (target.parent_path() / name).string();
}

bool AtomicFile::Write(const std::string& path, const void* data, size_t size, std::string* error) {
    auto fail = [&](const std::string& what, int e, const std::string& temp) {
        if (!temp.empty()) ::unlink(temp.c_str());
        std::string text = Format("Couldn't write {}: {}: {}", path, what, ErrnoText(e));
        Log::Error(text);
        if (error) *error = text;
        return false;
    };
    if (path.empty() || std::filesystem::path(path).filename().empty()) {
        std::string text = Format("Couldn't write \"{}\": not a file name", path);
        Log::Error(text);
        if (error) *error = text;
        return false;
    }

    std::string temp = TemporaryPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create a temporary file", errno, "");
    int err = 0;
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), size, err)) {
        ::close(fd);
        return fail("cannot write the temporary file", err, temp);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return fail("cannot flush the temporary file", err, temp);
    }
    if (::close(fd) != 0) return fail("cannot close the temporary file", errno, temp);

    if (beforeRename) beforeRename(temp);

    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot replace the file", errno, temp);
    SyncFolder(std::filesystem::path(path).parent_path());
    return true;
}

bool AtomicFile::WriteNew(const std::string& path, const void* data, size_t size,
                          std::string* error, bool* taken) {
    if (taken) *taken = false;
    // The whole file is first made under a temporary name beside the target; only a link that
    // refuses an existing name then gives it its own.
    std::string staged = TemporaryPath(path);
    if (!Write(staged, data, size, error)) return false;
    int e = 0;
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolder(std::filesystem::path(path).parent_path());
        return true;
    }
    e = errno;
    // Some file systems cannot rename without replacing; a hard link refuses existing names too.
    if (e == EINVAL || e == ENOSYS) {
        if (::link(staged.c_str(), path.c_str()) == 0) {
            ::unlink(staged.c_str());
            SyncFolder(std::filesystem::path(path).parent_path());
            return true;
        }
        e = errno;
    }
    ::unlink(staged.c_str());
    if (e == EEXIST) {
        if (taken) *taken = true;
        if (error) *error = Format("{} already exists", path);
        return false;
    }
    std::string text =
        Format("Couldn't write {}: cannot give the file its name: {}", path, ErrnoText(e));
    Log::Error(text);
    if (error) *error = text;
    return false;
}

}  // namespace engine
