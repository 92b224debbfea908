/*
 * Reads, writes, appends to and deletes whole files by path. Both readers share ReadWhole, which
 * fills the caller's container, and all writing goes through AtomicFile, so a target is replaced
 * rather than changed in place.
 */
#include "engine/storage/File.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

bool File::Exists(const std::string& path) {
    // With the error_code a failed check reads as false instead of throwing; a folder gives false
    // too.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

namespace {

// The whole file into a byte or character container; empty and false on failure.
template <class Container>
bool ReadWhole(const std::string& path, Container& out, std::string* error) {
    out.clear();
    // Binary mode keeps the bytes as they are, for text as well.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = Format("cannot open {}: {}", path, std::strerror(errno));
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        if (error) *error = Format("cannot read {}", path);
        return false;
    }
    return true;
}

}  // namespace

bool File::ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    return ReadWhole(path, out, error);
}

bool File::ReadAllText(const std::string& path, std::string& out, std::string* error) {
    return ReadWhole(path, out, error);
}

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
        // Giving up here protects the file: going on with empty content would replace it with the
        // new text alone.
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
    // A path that does not exist is no error to remove, so ec stays clear and the result is true.
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error(Format("Couldn't delete {}: {}", path, ec.message()));
        return false;
    }
    return true;
}

std::string File::Combine(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // "docs" and "docs/" both give "docs/a.txt" for "a.txt"; an empty folder gives the name alone,
    // not a path from the root.
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace engine
