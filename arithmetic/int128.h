// 128-bit integers: the compiler's own where it has them, else the program's (32-bit targets).
#pragma once

#include <cstdint>

// NORMQ_INT128_HEADER is set by the build: int128_native.h or int128_portable.h. Each defines
// UInt128 and Int128 with the integer operators (+ - * << >> & | ^ ~, comparisons, conversions to
// and from the built-in integers; no division), and in int128_detail the cheapest form of each
// function below for its representation.
#include NORMQ_INT128_HEADER

namespace normq {

// The full product of two 64-bit naturals.
constexpr UInt128 MultiplyFull(std::uint64_t a, std::uint64_t b) {
    return int128_detail::MultiplyFull(a, b);
}

constexpr std::uint64_t High64(UInt128 value) { return int128_detail::High64(value); }
constexpr std::uint64_t Low64(UInt128 value) { return int128_detail::Low64(value); }
constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
    return int128_detail::MakeUInt128(high, low);
}

// (high x 2^64 + low) / divisor, its remainder in `remainder`; high < divisor, so that the
// quotient fits 64 bits. The one division of a 128-bit value that the program makes.
constexpr std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                   std::uint64_t& remainder) {
    return int128_detail::DivideWide(high, low, divisor, remainder);
}

}  // namespace normq
