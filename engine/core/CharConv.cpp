/*
 * Formats a value by trying one more significant digit at a time until the text reads back as the
 * same number, then lays those digits out in fixed and scientific form and keeps the shorter.
 * Parsing copies the range into a string for strtof or strtod and turns the end pointer and errno
 * into a from_chars result. The single flag selects float rules on both paths, and no state is
 * kept between calls other than errno.
 */
#include "engine/core/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

#if !(defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION))
namespace {

// A float must be compared as a float: 0.1f widened to double is not 0.1, so "1e-01" matches it
// only through strtof.
bool ReadsBack(const char* text, double value, bool single) {
    if (single) return std::strtof(text, nullptr) == static_cast<float>(value);
    return std::strtod(text, nullptr) == value;
}

// Writes no terminator, as to_chars does. When the text doesn't fit, nothing is written.
std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result ShortestFloatChars(char* first, char* last, double value, bool single) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
    if (value == 0.0) return Copy(first, last, std::signbit(value) ? "-0" : "0");
    // The fewest significant digits that read back as the same value.
    char sci[64];
    // 9 significant digits identify every float and 17 every double, so the last try reads back at
    // the latest.
    const int maxDigits = single ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
        if (ReadsBack(sci, value, single)) break;
    }
    // sci is [-]d[.ddd]e(+|-)XX: split it into digits and exponent.
    std::string text(sci);
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    // The exponent belongs to the first digit: 1500 prints as "1.5e+03", which gives digits "15"
    // and exponent 3.
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exp[8];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    // Three layouts by where the point falls. 1500 (digits "15", exponent 3) gets two zeros
    // appended, 12.5 ("125", exponent 1) is split after two digits, and 0.05 ("5", exponent -2)
    // gets "0." and one zero in front.
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1) {
        fixed = digits + std::string(static_cast<size_t>(exponent - (n - 1)), '0');
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    // A tie goes to fixed: 10000 and 1e+04 both take five characters, so 10000 wins, while 100000
    // becomes 1e+05. The sign would lengthen both alike, so it is added afterwards.
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    return Copy(first, last, (negative ? "-" : "") + best);
}

std::from_chars_result ParseFloatChars(const char* first, const char* last, double& value,
                                       bool single) {
    // from_chars takes no leading '+' nor white space, and no hexadecimal without its format.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    // strtod needs a terminated string, which the caller's range need not be.
    std::string text(first, last);
    // Cuts the text before the x, so "0x10" reads as 0 and the result points at the x.
    if (text.size() > 1 && (text[0] == '0' || (text[0] == '-' && text[1] == '0'))) {
        const size_t x = text[0] == '-' ? 2 : 1;
        if (x < text.size() && (text[x] == 'x' || text[x] == 'X')) text.resize(x);
    }
    char* end = nullptr;
    errno = 0;
    const double d = single ? static_cast<double>(std::strtof(text.c_str(), &end))
                            : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // end points into the copy, so its offset is carried over to the caller's range.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = d;
    return {stop, std::errc()};
}
#endif

}  // namespace engine
