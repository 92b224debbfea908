/*
 * Reads whole files into memory under a size limit and passes writes on to AtomicFile. Both read
 * methods share ReadWhole, which checks the name, opens it, checks the opened file again and then
 * reads in chunks, turning each failure into a sentence and a Problem. Appending is a read
 * followed by a full rewrite. No state is kept between calls.
 */
#include "engine/storage/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

// The error_code overload does not throw: a path that cannot be examined counts as absent. Links
// are followed, so a link to a regular file is true, a folder false.
bool File::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

namespace {

// Sorts an errno from stat or open: ENOENT is Missing, while EACCES, for example, falls through to
// Unreadable.
File::Problem ProblemOf(int code) {
    switch (code) {
        case ENOENT:
            return File::Problem::Missing;
        case ELOOP:
        case ENOTDIR:
        case EISDIR:
            return File::Problem::NotAFile;
        default:
            return File::Problem::Unreadable;
    }
}

// The reason an open or stat of `path` failed with `code`, as a sentence naming the path.
std::string OpenFailure(const std::string& path, int code) {
    if (code == ELOOP) return Format("{} is a link that loops", path);
    struct stat link {};
    // lstat looks at the link itself. If it succeeds where following the path gave ENOENT, the
    // name exists and its target does not.
    if (code == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return Format("{} is a link to a file that does not exist", path);
    return Format("cannot open {}: {}", path, std::strerror(code));
}

std::string NotAFile(const std::string& path, mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISFIFO(mode)                 ? "a pipe"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : nullptr;
    if (!kind) return Format("{} is not a regular file", path);
    return Format("{} is {}, not a file", path, kind);
}

std::string TooLarge(const std::string& path, size_t maxBytes) {
    return Format("{} is larger than the {} bytes allowed", path, maxBytes);
}

// Owns a descriptor and closes it on every way out of ReadWhole. Not copyable, since two owners
// would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The whole file into a byte or character container, at most `maxBytes`; empty and false on
// failure.
template <class Container>
bool ReadWhole(const std::string& path, Container& out, size_t maxBytes, std::string* error,
               File::Problem* problem) {
    // Cleared before any check, so a caller reusing a container never sees the previous file's
    // content after a failure.
    out.clear();
    if (problem) *problem = File::Problem::None;
    auto fail = [&](File::Problem kind, std::string why) {
        out.clear();
        out.shrink_to_fit();
        if (error) *error = std::move(why);
        if (problem) *problem = kind;
        return false;
    };
    auto failOpen = [&](int code) {
        std::string why = OpenFailure(path, code);
        // A link to nothing is no file, not a missing one.
        File::Problem kind = ProblemOf(code);
        // Tells a dangling link from a missing file by the wording of OpenFailure: only its
        // general sentence starts with "cannot open ". WhyNotAFile relies on the same prefix, so
        // all three must change together.
        if (kind == File::Problem::Missing && why.rfind("cannot open ", 0) != 0)
            kind = File::Problem::NotAFile;
        return fail(kind, std::move(why));
    };
    using P = File::Problem;
    // Checked before opening: opening a pipe waits for a writer, opening a device may act.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return failOpen(errno);
    if (!S_ISREG(st.st_mode)) return fail(P::NotAFile, NotAFile(path, st.st_mode));
    if (static_cast<uintmax_t>(st.st_size) > maxBytes)
        return fail(P::TooLarge, TooLarge(path, maxBytes));
    // O_NONBLOCK: the name may have become a pipe since the check.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return failOpen(errno);
    // The name may point to another file since the first check; fstat describes the one actually
    // opened, so type and size are tested again on it.
    if (::fstat(fd.get(), &st) != 0) return failOpen(errno);
    if (!S_ISREG(st.st_mode)) return fail(P::NotAFile, NotAFile(path, st.st_mode));
    size_t expected = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
    if (expected > maxBytes) return fail(P::TooLarge, TooLarge(path, maxBytes));
    // Read in whole chunks until the end, whatever the size said: a file may grow meanwhile,
    // and /proc reports none. More than the limit fails as soon as it is seen.
    out.reserve(expected + 1);
    char chunk[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            // A signal interrupted the read before any data came; nothing is lost by trying again.
            if (errno == EINTR) continue;
            return fail(P::Unreadable, Format("cannot read {}: {}", path, std::strerror(errno)));
        }
        if (n == 0) break;
        // Compared with the room left rather than by adding, which could overflow. out never
        // exceeds maxBytes, so the subtraction cannot wrap: with a limit of 100 and 90 bytes held,
        // a read of 20 is refused because only 10 fit.
        if (static_cast<size_t>(n) > maxBytes - out.size())
            return fail(P::TooLarge, TooLarge(path, maxBytes));
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

}  // namespace

std::string File::WhyNotAFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Saved at once, because the lstat inside OpenFailure may overwrite errno and the code is
        // needed again below.
        int code = errno;
        std::string why = OpenFailure(path, code);
        if (code == ENOENT && why.rfind("cannot open ", 0) == 0) return "";  // simply missing
        return why;
    }
    return S_ISREG(st.st_mode) ? "" : NotAFile(path, st.st_mode);
}

bool File::ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error,
                        size_t maxBytes, Problem* problem) {
    return ReadWhole(path, out, maxBytes, error, problem);
}

bool File::ReadAllText(const std::string& path, std::string& out, std::string* error,
                       size_t maxBytes, Problem* problem) {
    return ReadWhole(path, out, maxBytes, error, problem);
}

// The reason for a failure goes to the log, through AtomicFile::Write, and the caller gets only
// false.
bool File::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data) {
    return AtomicFile::WriteBytes(path, data);
}

bool File::WriteAllText(const std::string& path, std::string_view text) {
    return AtomicFile::WriteText(path, text);
}

bool File::AppendAllText(const std::string& path, std::string_view text) {
    std::string content;
    if (Exists(path)) {
        std::string error;
        // An unreadable file must stop the append: going on with empty content would replace the
        // old text with just the new. The default limit applies, so a file beyond kMaxTextBytes
        // cannot be appended to.
        if (!ReadAllText(path, content, &error)) {
            Log::Error(Format("Couldn't append to {}: {}", path, error));
            return false;
        }
    }
    content.append(text);
    return AtomicFile::WriteText(path, content);
}

bool File::Delete(const std::string& path) {
    std::error_code ec;
    // remove reports a missing file without setting the error code, so that case counts as
    // success. A link is removed itself, not its target.
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error(Format("Couldn't delete {}: {}", path, ec.message()));
        return false;
    }
    return true;
}

std::string File::Combine(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // Adds a slash only where one is needed: "docs" and "docs/" with "a.txt" both give
    // "docs/a.txt", and an empty folder gives "a.txt", not a path from the root.
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace engine
