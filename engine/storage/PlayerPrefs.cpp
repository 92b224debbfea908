#include "engine/storage/PlayerPrefs.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

using Value = std::variant<int, float, std::string>;

struct Store {
    std::recursive_mutex mutex;
    std::map<std::string, Value, std::less<>> entries;
    std::string path;
    unsigned long version = 0;        // bumped by every change
    unsigned long savedVersion = 0;   // what the file holds
    unsigned long failedVersion = 0;  // last version whose write failed
    bool failed = false;
};

Store& S() {
    static Store s;
    return s;
}

void Changed(Store& s) {
    ++s.version;
}

JsonValue FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

float FloatFromJson(const JsonValue& v) {
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") return std::nanf("");
        if (s == "Infinity") return INFINITY;
        if (s == "-Infinity") return -INFINITY;
    }
    throw JsonError("a float entry holds " + v.dump());
}

JsonValue EntriesToJson(const Store& s) {
    JsonValue entries = JsonValue::object();
    for (const auto& [key, value] : s.entries) {
        if (auto* i = std::get_if<int>(&value))
            entries[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            entries[key] = {{"float", FloatToJson(*f)}};
        else
            entries[key] = {{"string", std::get<std::string>(value)}};
    }
    return entries;
}

std::map<std::string, Value, std::less<>> EntriesFromText(const std::string& text) {
    JsonValue doc = Json::Parse(text);
    if (!doc.is_object()) throw JsonError("the file does not hold a JSON object");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        throw JsonError("the file has no format version");
    if (version->get<int>() != kFormatVersion)
        throw JsonError(Format("the file has format version {}, this program reads {}",
                               version->dump(), kFormatVersion));
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) throw JsonError("the file has no entries");
    std::map<std::string, Value, std::less<>> out;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const JsonValue& e = it.value();
        if (!e.is_object() || e.size() != 1)
            throw JsonError("the entry \"" + it.key() + "\" is malformed");
        if (auto i = e.find("int"); i != e.end() && i->is_number_integer()) {
            int64_t n = i->get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX)
                throw JsonError("the entry \"" + it.key() + "\" is out of range");
            out[it.key()] = static_cast<int>(n);
        } else if (auto f = e.find("float"); f != e.end()) {
            out[it.key()] = FloatFromJson(*f);
        } else if (auto str = e.find("string"); str != e.end() && str->is_string()) {
            out[it.key()] = str->get<std::string>();
        } else {
            throw JsonError("the entry \"" + it.key() + "\" is malformed");
        }
    }
    return out;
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
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

bool WriteLocked(Store& s) {
    if (s.path.empty()) return true;  // nothing opened: nowhere to write
    JsonValue doc = {{"version", kFormatVersion}, {"entries", EntriesToJson(s)}};
    unsigned long writing = s.version;
    std::string error;
    if (!AtomicFile::WriteText(s.path, Json::Pretty(doc) + "\n", &error)) {
        s.failed = true;
        s.failedVersion = writing;
        return false;
    }
    if (s.failed) Log::Info(Format("The settings store {} is written again", s.path));
    s.failed = false;
    s.savedVersion = writing;
    return true;
}

template <class T>
T GetAs(std::string_view key, T fallback) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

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
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    Changed(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.entries.empty()) return;
    s.entries.clear();
    Changed(s);
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.version == s.savedVersion) return true;
    return WriteLocked(s);
}

void PlayerPrefs::SaveIfChanged() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.version == s.savedVersion) return;
    if (s.failed && s.failedVersion == s.version) return;
    WriteLocked(s);
}

bool PlayerPrefs::HasUnsavedChanges() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.version != s.savedVersion;
}

void PlayerPrefs::Open(const std::string& path) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.path = path;
    s.version = s.savedVersion = s.failedVersion = 0;
    s.failed = false;

    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // first run
    std::string text, error;
    try {
        if (!File::ReadAllText(path, text, &error)) throw JsonError(error);
        s.entries = EntriesFromText(text);
        return;
    } catch (const JsonError& e) {
        error = e.what();
    }
    s.entries.clear();
    std::string aside = SetAsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Error(
            Format("The settings store {} cannot be read ({}) nor moved aside ({}); starting with "
                   "empty settings",
                   path, error, ec.message()));
    else
        Log::Error(
            Format("The settings store {} cannot be read ({}); it is kept as {} and the game "
                   "starts with empty settings",
                   path, error, aside));
}

void PlayerPrefs::OpenDocumentsStore() {
    Open(File::Combine(Application::persistentDataPath, kFileName));
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.path.clear();
    s.version = s.savedVersion = s.failedVersion = 0;
    s.failed = false;
}

const std::string& PlayerPrefs::filePath() {
    return S().path;
}

JsonValue PlayerPrefs::ToJson() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return EntriesToJson(s);
}

}  // namespace engine
