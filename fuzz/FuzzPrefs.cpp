// The key-value store's file (a saved file anyone can edit): any text is a store or an error,
// every entry is read or refused by name (a mistyped one costs only itself), and a store
// written and read again is the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/storage/PrefsFile.h"

using engine::PrefsFile;

namespace {

bool Same(const PrefsFile::Value& a, const PrefsFile::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0 || (*f != *f && g != g);  // any NaN is NaN
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefsFile::Entries entries;
    std::vector<std::string> refused;
    try {
        entries = PrefsFile::Parse(text, &refused);
    } catch (const engine::JsonError&) {
        return 0;
    }
    // Every entry of the file is read or refused with a reason that names it; none is lost
    // without a word.
    const auto doc = engine::Json::Parse(text);
    const auto& all = doc["entries"];
    std::set<std::string> keys;
    for (auto it = all.begin(); it != all.end(); ++it) keys.insert(it.key());
    if (entries.size() + refused.size() != keys.size()) std::abort();
    for (const auto& [key, value] : entries)
        if (!keys.count(key)) std::abort();
    for (const auto& why : refused)
        if (why.rfind("the entry \"", 0) != 0) std::abort();
    PrefsFile::Entries again;
    try {
        again = PrefsFile::Parse(PrefsFile::Write(entries));
    } catch (const engine::JsonError&) {
        std::abort();  // what the store writes it must read
    }
    if (again.size() != entries.size()) std::abort();
    for (const auto& [key, value] : entries) {
        auto it = again.find(key);
        if (it == again.end() || !Same(value, it->second)) std::abort();
    }
    return 0;
}
