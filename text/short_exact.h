// The cheapest rounding of a decimal: an integer times a power of ten that extended holds exactly.
// Inline, because the short texts take it for each of their parts, and a call would pass every
// extended value through memory (on Windows the arguments too).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "arithmetic/double_extended.h"
#include "arithmetic/extended.h"
#include "text/decimal_rounding.h"

namespace normq::detail {

inline constexpr int kExactPowersOfTen = 27;  // 10^27 = 2^27 x 5^27, 5^27 < 2^64

// 10^n = 5^n x 2^n, built from its parts: exact with either form of extended, and a constant.
inline constexpr auto kPowersOfTen = [] {
    std::array<Extended, kExactPowersOfTen + 1> powers{};
    std::uint64_t five = 1;
    for (int n = 0; n <= kExactPowersOfTen; ++n) {
        powers[static_cast<std::size_t>(n)] = FromParts({false, n, five});
        five *= 5;
    }
    return powers;
}();

// integer x 10^scale rounded to nearest, |scale| <= kExactPowersOfTen: the integer (below 2^64)
// and the power are exact in extended, so one IEEE operation rounds correctly.
inline RoundedDecimal ShortExact(std::uint64_t integer, int scale) {
    const auto significand = static_cast<Extended>(integer);
    if (scale >= 0) {
        const Extended power = kPowersOfTen[static_cast<std::size_t>(scale)];
        const Extended value = significand * power;
        return {value, double_extended::ProductError(significand, power, value)};
    }
    // The remainder of a correctly rounded quotient, a - value x b, is an extended number: a
    // and value x b's rounding lie within a factor 2 (Sterbenz), and the rest is exact.
    const Extended power = kPowersOfTen[static_cast<std::size_t>(-scale)];
    const Extended value = significand / power;
    const Extended product = value * power;
    const Extended remainder =
        (significand - product) - double_extended::ProductError(value, power, product);
    return {value, remainder / power};
}

}  // namespace normq::detail
