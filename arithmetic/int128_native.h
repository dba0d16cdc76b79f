// 128-bit integers where the compiler has them (64-bit targets of GCC and Clang).
#pragma once

#include <cstdint>

namespace normq {

__extension__ using UInt128 = unsigned __int128;
__extension__ using Int128 = __int128;

namespace int128_detail {

// One multiplication instruction on a 64-bit processor.
constexpr UInt128 MultiplyFull(std::uint64_t a, std::uint64_t b) {
    return static_cast<UInt128>(a) * b;
}

constexpr std::uint64_t High64(UInt128 value) { return static_cast<std::uint64_t>(value >> 64); }
constexpr std::uint64_t Low64(UInt128 value) { return static_cast<std::uint64_t>(value); }
constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
    return static_cast<UInt128>(high) << 64 | low;
}

// (high x 2^64 + low) / divisor with high < divisor, so that the quotient fits 64 bits: one
// division instruction on x86-64.
constexpr std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                   std::uint64_t& remainder) {
    // The remainder from the quotient, below 2^64, so that only one division is made.
    const auto quotient = static_cast<std::uint64_t>(MakeUInt128(high, low) / divisor);
    remainder = low - quotient * divisor;
    return quotient;
}

}  // namespace int128_detail
}  // namespace normq
