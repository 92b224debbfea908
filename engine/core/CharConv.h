#pragma once

#include <charconv>
#include <system_error>
#include <type_traits>

namespace engine {

// std::to_chars and std::from_chars for every arithmetic type: the web toolchain's libc++ has
// them for integers only, so floating point goes through the C library there, with the same
// results (the shortest text that reads back, fixed or scientific, whichever is shorter).
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result ShortestFloatChars(char* first, char* last, double value, bool single);
std::from_chars_result ParseFloatChars(const char* first, const char* last, double& value,
                                       bool single);

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>)
        return ShortestFloatChars(first, last, static_cast<double>(value),
                                  std::is_same_v<T, float>);
    else
        return std::to_chars(first, last, value);
}
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        double d = 0.0;
        auto r = ParseFloatChars(first, last, d, std::is_same_v<T, float>);
        if (r.ec == std::errc()) value = static_cast<T>(d);
        return r;
    } else {
        return std::from_chars(first, last, value);
    }
}
#endif

}  // namespace engine
