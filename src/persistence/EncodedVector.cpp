/*
 * Turns a position into a short Base64 text and back, with PutFloat and GetFloat as mirror images
 * that fix the byte order by shifting, whatever the machine's own order is.
 */
#include "src/persistence/EncodedVector.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "engine/storage/Base64.h"

namespace tiko {

namespace {

constexpr uint8_t kFloatArrayTag = 0;

void PutFloat(std::vector<uint8_t>& out, float f) {
    const uint32_t bits = engine::BitCast<uint32_t>(f);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

float GetFloat(const uint8_t* p) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(p[i]) << (8 * i);
    return engine::BitCast<float>(bits);
}

}  // namespace

std::string EncodeVector(const engine::Vector3& v) {
    std::vector<uint8_t> bytes{kFloatArrayTag};
    PutFloat(bytes, v.x);
    PutFloat(bytes, v.y);
    PutFloat(bytes, v.z);
    return engine::Base64::Encode(bytes);
}

engine::Vector3 DecodeVector(std::string_view key, std::string_view text) {
    auto bytes = engine::Base64::Decode(text);
    // What follows the tag byte must be whole floats: 13 bytes pass, as 12 % 4 is 0, and 12 bytes
    // fail, as 11 % 4 is 3. The empty case is tested first because 0 - 1 would wrap round in
    // size_t.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) {
        engine::Log::Error("Corrupt preference file for " + std::string(key));
        return {0, 0, 0};
    }
    if ((*bytes)[0] != kFloatArrayTag) {
        engine::Log::Error(std::string(key) + " is not a Float array");
        return {0, 0, 0};
    }
    // Whole floats but fewer than three, such as 9 bytes, read as zero without a log line; past 13
    // bytes the rest is ignored.
    if (bytes->size() < 13) return {0, 0, 0};
    engine::Vector3 v(GetFloat(bytes->data() + 1), GetFloat(bytes->data() + 5),
                      GetFloat(bytes->data() + 9));
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return {0, 0, 0};
    return v;
}

}  // namespace tiko
