#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace tiko {

// A position as the saved character keeps it in the key-value store: Base64 of 13 bytes, the
// float-array tag 0 and x, y, z as little-endian IEEE-754 singles (20 characters ending in "==").
std::string EncodeVector(const engine::Vector3& v);
// The stored vector of `key`; the zero vector, with the log lines the store has always written,
// when the text is not one. A vector holding NaN or infinity also reads as zero.
engine::Vector3 DecodeVector(std::string_view key, std::string_view text);

}  // namespace tiko
