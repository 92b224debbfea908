// A friend's face-part file (a saved file anyone can edit): any text is a list of face parts or
// an error, every name read is a face part's, and a list written and read again is the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/storage/PrefsFile.h"
#include "src/persistence/FriendFaceParts.h"

namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsoleOutput(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PrefsFile::Entries entries;
    try {
        entries = engine::PrefsFile::Parse(text);
    } catch (const engine::JsonError&) {
        return 0;
    }
    const auto records = tiko::FriendFaceParts::FromEntries(entries);
    for (const auto& r : records)
        if (!tiko::IsFacePartName(r.name)) std::abort();
    const auto again = tiko::FriendFaceParts::FromEntries(
        engine::PrefsFile::Parse(tiko::FriendFaceParts::Text(records)));
    if (again.size() != records.size()) std::abort();
    for (size_t i = 0; i < records.size(); ++i) {
        const auto &a = records[i], &b = again[i];
        if (a.name != b.name || a.flipX != b.flipX ||
            !SameBits(a.localPosition.x, b.localPosition.x) ||
            !SameBits(a.localPosition.y, b.localPosition.y) ||
            !SameBits(a.localPosition.z, b.localPosition.z))
            std::abort();
    }
    return 0;
}
