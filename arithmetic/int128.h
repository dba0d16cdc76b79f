// 128-bit integers: the compiler's own where it has them, else the program's (32-bit targets).
#pragma once

#include <cstdint>

// NORMQ_INT128_HEADER is set by the build: int128_native.h or int128_portable.h. Each defines
// UInt128 and Int128 with the integer operators (+ - * << >> & | ~, comparisons, conversions to
// and from the built-in integers), and the functions below.
#include NORMQ_INT128_HEADER

namespace normq {

// The full product of two 64-bit naturals.
constexpr UInt128 MultiplyFull(std::uint64_t a, std::uint64_t b) {
    return static_cast<UInt128>(a) * b;
}

constexpr std::uint64_t High64(UInt128 value) { return static_cast<std::uint64_t>(value >> 64); }
constexpr std::uint64_t Low64(UInt128 value) { return static_cast<std::uint64_t>(value); }
constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
    return static_cast<UInt128>(high) << 64 | low;
}

}  // namespace normq
