#pragma once

namespace engine {

// std::bit_cast, which the web toolchain's libc++ lacks; both compilers have the builtin.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    return __builtin_bit_cast(To, from);
}

}  // namespace engine
