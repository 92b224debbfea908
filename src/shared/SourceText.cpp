/*
 * Formats a float in a stack buffer, falling back to "0" when the conversion fails.
 */
#include "src/shared/SourceText.h"

#include "engine/core/CharConv.h"

namespace tiko {

std::string FloatText(float value) {
    char buffer[32];
    auto [end, ec] = engine::ToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace tiko
