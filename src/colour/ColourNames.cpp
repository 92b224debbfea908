/*
 * Reads a whole number out of an underscore-separated object name without copying the text.
 */
#include "src/colour/ColourNames.h"

#include <algorithm>
#include <charconv>

namespace tiko {

int ColourNames::NumberPart(std::string_view name, int index, int fallback) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t bar = name.find('_', start);
        if (bar == std::string_view::npos) return fallback;
        start = bar + 1;
    }
    const size_t end = std::min(name.find('_', start), name.size());
    int value = 0;
    const char* first = name.data() + start;
    const char* last = name.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first non-digit without an error, so the ptr test is what rejects
    // "15a"; ec catches an empty part and a number too large for int.
    if (ec != std::errc() || ptr != last || first == last) return fallback;
    return value;
}

}  // namespace tiko
