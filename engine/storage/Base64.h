#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Base64 with the standard alphabet and "=" padding.
struct Base64 {
    static std::string Encode(const uint8_t* data, size_t size);
    static std::string Encode(const std::vector<uint8_t>& data) {
        return Encode(data.data(), data.size());
    }
    // Nothing when the text is not Base64 (a wrong character, length or padding).
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
