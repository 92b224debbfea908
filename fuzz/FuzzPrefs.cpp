// The key-value store's file (a saved file anyone can edit): any text is a store or an error,
// and a store written and read again is the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <variant>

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
