#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "engine/storage/PrefsFile.h"

namespace engine {
namespace {

using Value = PrefsFile::Value;

struct Store {
    std::recursive_mutex mutex;
    PrefsFile::Entries entries;
    std::string path;
    unsigned long version = 0;        // bumped by every change
    unsigned long savedVersion = 0;   // what the file holds
    unsigned long failedVersion = 0;  // last version whose write failed
    unsigned long queuedVersion = 0;  // last version handed to the background writer
    unsigned long generation = 0;     // bumped by Open and Close: older writes report to no one
    bool failed = false;
    // The file exists but could not be read (a passing I/O error): it must not be overwritten
    // with what this run knows until it has been read. Keys deleted meanwhile stay deleted.
    bool unread = false;
    // Set by DeleteAll: nothing the file holds may come back in the later merge.
    bool clearedWhileUnread = false;
    std::set<std::string, std::less<>> deletedWhileUnread;
};

Store& S() {
    static Store s;
    return s;
}

void Changed(Store& s) {
    ++s.version;
}

// Everything but the mutex back to a store that was never opened.
void Reset(Store& s) {
    s.entries.clear();
    s.path.clear();
    s.version = s.savedVersion = s.failedVersion = s.queuedVersion = 0;
    ++s.generation;
    s.failed = s.unread = s.clearedWhileUnread = false;
    s.deletedWhileUnread.clear();
}

// A name beside the store that no earlier set-aside file has taken.
std::string SetAsideName(const std::string& path) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".unreadable-" + stamp;
    std::string candidate = base;
    std::error_code ec;
    for (int n = 2; n < 10000 && std::filesystem::symlink_status(candidate, ec).type() !=
                                     std::filesystem::file_type::not_found;
         ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Reads the file into the entries. False on an I/O error; a file that is read but is not a
// store, or is too large to be one, is set aside; a name that is no file at all (a folder, a
// device, a link that loops or leads nowhere) is left alone and the store starts empty. Entries
// already in `into` win over the file's.
bool ReadLocked(Store& s, PrefsFile::Entries& into) {
    std::string text, error;
    File::Problem problem = File::Problem::None;
    if (!File::ReadAllText(s.path, text, &error, File::kMaxTextBytes, &problem)) {
        switch (problem) {
            case File::Problem::Missing:
                return true;  // first run
            case File::Problem::NotAFile:
                Log::Error(
                    Format("The settings store cannot be read: {}; the game starts with "
                           "empty settings",
                           error));
                return true;
            case File::Problem::TooLarge:
                break;  // set aside below
            default:
                Log::Error(
                    Format("The settings store {} cannot be read now ({}); it is left as "
                           "it is, and read again before it is written",
                           s.path, error));
                return false;
        }
    } else {
        try {
            std::vector<std::string> refused;
            PrefsFile::Entries file = PrefsFile::Parse(text, &refused);
            for (const auto& why : refused)
                Log::Error(
                    Format("The settings store {}: {}; it reads as its default", s.path, why));
            into.merge(file);  // keeps what `into` already has
            return true;
        } catch (const JsonError& e) {
            error = e.what();
        }
    }
    std::error_code ec;
    std::string aside = SetAsideName(s.path);
    std::filesystem::rename(s.path, aside, ec);
    if (ec)
        Log::Error(
            Format("The settings store {} cannot be read ({}) nor moved aside ({}); starting with "
                   "empty settings",
                   s.path, error, ec.message()));
    else
        Log::Error(
            Format("The settings store {} cannot be read ({}); it is kept as {} and the game "
                   "starts with empty settings",
                   s.path, error, aside));
    return true;
}

// The caller holds the mutex. On failure savedVersion stays behind, so the changes still count as
// unsaved.
bool WriteLocked(Store& s) {
    if (s.path.empty()) return true;  // nothing opened: nowhere to write
    unsigned long writing = s.version;
    if (s.unread) {
        // A file with a=1 and b=2, when a was set to 5 and b deleted meanwhile: the entries hold
        // a=5, the read adds b=2, and the loop below erases b again, leaving a=5.
        PrefsFile::Entries merged = s.entries;
        if (!ReadLocked(s, merged)) {
            s.failed = true;
            s.failedVersion = writing;
            return false;
        }
        // The file still had to be read, to know that it can be replaced, but its contents are
        // dropped.
        if (s.clearedWhileUnread) merged = s.entries;
        // A key deleted and then set again is in s.entries, so its new value stays.
        for (const auto& key : s.deletedWhileUnread)
            if (!s.entries.count(key)) merged.erase(key);
        s.entries = std::move(merged);
        // Cleared before the write: if that fails, the entries are already merged and a later try
        // need not read the file again.
        s.unread = false;
        s.clearedWhileUnread = false;
        s.deletedWhileUnread.clear();
    }
    std::string error;
    if (!AtomicFile::WriteText(s.path, PrefsFile::Write(s.entries), &error)) {
        s.failed = true;
        s.failedVersion = writing;
        return false;
    }
    // Logged only after a failure, to show in the log that the trouble has passed.
    if (s.failed) Log::Info(Format("The settings store {} is written again", s.path));
    s.failed = false;
    s.savedVersion = writing;
    return true;
}

// A write still queued in the background must land before one made here, or it would replace
// the newer file. Called without the lock: the writer's report takes it.
void WaitForQueuedWrite(Store& s) {
    bool queued;
    {
        std::lock_guard lock(s.mutex);
        queued =
            s.queuedVersion > s.savedVersion && !(s.failed && s.failedVersion == s.queuedVersion);
    }
    if (queued) BackgroundFileWriter::WaitIdle();
}

// The stored type must match exactly, without conversion: a key holding the int 3 gives GetFloat
// its default. The value is returned as a copy, so it stays valid after the lock is released.
template <class T>
T GetAs(std::string_view key, T fallback) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

// Storing an equal value of the same type is no change and causes no later write; a value of
// another type replaces both the old value and its type.
template <class T>
void SetAs(std::string_view key, T value) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        if (auto* v = std::get_if<T>(&it->second); v && *v == value) return;
        it->second = std::move(value);
    } else {
        s.entries.emplace(std::string(key), std::move(value));
    }
    Changed(s);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return GetAs<int>(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    SetAs<int>(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return GetAs<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // NaN never equals itself: compare bits so setting the same NaN is no change.
    Store& s = S();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.entries.find(key);
        if (it != s.entries.end())
            if (auto* v = std::get_if<float>(&it->second);
                v && std::memcmp(v, &value, sizeof value) == 0)
                return;
    }
    // Looks the key up again under its own lock, so a change made by another thread in between is
    // still seen.
    SetAs<float>(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetAs<std::string>(key, std::string(defaultValue));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    SetAs<std::string>(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.entries.find(key) != s.entries.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Noted even when the entries hold the key, since the unread file may hold it as well and the
    // merge would bring it back.
    if (s.unread) s.deletedWhileUnread.emplace(key);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) {
        if (s.unread) Changed(s);  // the file may hold it
        return;
    }
    s.entries.erase(it);
    Changed(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.unread) {
        s.clearedWhileUnread = true;
        // The clear covers every key of the file, so single deletions before it no longer matter.
        s.deletedWhileUnread.clear();
    } else if (s.entries.empty()) {
        return;
    }
    s.entries.clear();
    Changed(s);
}

bool PlayerPrefs::Save() {
    Store& s = S();
    WaitForQueuedWrite(s);
    std::lock_guard lock(s.mutex);
    if (s.version == s.savedVersion) return true;
    return WriteLocked(s);
}

void PlayerPrefs::SaveIfChanged() {
    Store& s = S();
    WaitForQueuedWrite(s);
    std::lock_guard lock(s.mutex);
    if (s.version == s.savedVersion) return;
    if (s.failed && s.failedVersion == s.version) return;
    WriteLocked(s);
}

void PlayerPrefs::SaveInBackground() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.path.empty() || s.version == s.savedVersion || s.version == s.queuedVersion) return;
    if (s.failed && s.failedVersion == s.version) return;
    if (s.unread) {
        // The file must be read and merged first; rare enough to do here.
        WriteLocked(s);
        return;
    }
    const unsigned long writing = s.version, generation = s.generation;
    s.queuedVersion = writing;
    std::string text = PrefsFile::Write(s.entries);
    BackgroundFileWriter::Submit(
        s.path, [text = std::move(text)] { return std::vector<uint8_t>(text.begin(), text.end()); },
        [writing, generation](bool ok) {
            Store& st = S();
            std::lock_guard done(st.mutex);
            if (st.generation != generation) return;
            if (ok) {
                st.failed = false;
                st.savedVersion = std::max(st.savedVersion, writing);
            } else {
                st.failed = true;
                st.failedVersion = writing;
            }
        });
}

bool PlayerPrefs::HasUnsavedChanges() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.version != s.savedVersion;
}

// Starts afresh from the file: unsaved changes of the store open before are dropped, so save them
// first.
void PlayerPrefs::Open(const std::string& path) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Reset(s);
    s.path = path;
    // A failed read still leaves a working, empty store. Versions are equal at this point, so
    // nothing is written until a setting changes.
    s.unread = !ReadLocked(s, s.entries);
}

void PlayerPrefs::OpenDocumentsStore() {
    Open(File::Combine(Application::persistentDataPath, kFileName));
}

// Does not save. Settings can still be set and read afterwards, but only in memory, as the path is
// empty.
void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Reset(s);
}

const std::string& PlayerPrefs::filePath() {
    return S().path;
}

JsonValue PlayerPrefs::ToJson() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return PrefsFile::EntriesToJson(s.entries);
}

}  // namespace engine
