#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace engine {

// Checked conversions of a JSON number to the C++ type a record field holds. The reader's own
// conversions cast whatever is there: an unsigned 2^64 - 1 becomes -1, a double beyond float's
// range infinity, 1e10 as an int undefined behaviour. These give nothing instead. Works on any
// nlohmann value type (ordered or not).
class JsonNumber {
  public:
    // A whole number (also written as 3.0) that fits T.
    template <class T, class J>
    static std::optional<T> Integer(const J& v) {
        static_assert(std::numeric_limits<T>::is_integer);
        constexpr auto lo = std::numeric_limits<T>::min();
        constexpr auto hi = std::numeric_limits<T>::max();
        if (v.is_number_unsigned()) {
            auto n = v.template get<uint64_t>();
            if (n > static_cast<uint64_t>(hi)) return std::nullopt;
            return static_cast<T>(n);
        }
        if (v.is_number_integer()) {
            auto n = v.template get<int64_t>();
            if constexpr (std::numeric_limits<T>::is_signed) {
                if (n < static_cast<int64_t>(lo)) return std::nullopt;
            } else {
                if (n < 0) return std::nullopt;
            }
            if (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(hi)) return std::nullopt;
            return static_cast<T>(n);
        }
        if (v.is_number_float()) {
            double d = v.template get<double>();
            // 2^63 and 2^64 are exact doubles; the largest whole doubles below them fit.
            if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
            if (d < static_cast<double>(lo) || d >= TwoToThe(std::numeric_limits<T>::digits))
                return std::nullopt;
            return static_cast<T>(d);
        }
        return std::nullopt;
    }

    // A finite number that fits a float (rounded to the nearest float).
    template <class J>
    static std::optional<float> Float(const J& v) {
        if (!v.is_number()) return std::nullopt;
        double d = v.template get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(d);
    }

    // A finite number as a double.
    template <class J>
    static std::optional<double> Double(const J& v) {
        if (!v.is_number()) return std::nullopt;
        double d = v.template get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }

  private:
    static constexpr double TwoToThe(int bits) {
        double x = 1.0;
        for (int i = 0; i < bits; ++i) x *= 2.0;
        return x;
    }
};

}  // namespace engine
