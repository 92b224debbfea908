/*
 * Formats floats with std::to_chars, which ignores the locale, and returns "0" on error.
 */
#include "src/shared/SourceText.h"

#include <charconv>

namespace tiko {

std::string FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace tiko
