#include "text/general_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "arithmetic/int128.h"
#include "arithmetic/limbs.h"
#include "text/decimal_rounding.h"

namespace normq {
namespace {

constexpr int kDecimalDigits = 18;  // what the extended format holds in decimal
constexpr int kShownDigits = 9;
constexpr int kLowestFixedExponent = -3;
// Digits 10 to 18 where the shown ninth digit goes up: the cut lies half a unit below them.
constexpr long kCutTrailing = 500000000;

// A positive finite value rounded to 18 significant digits, 0.d1d2...d18 x 10^exponent.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

// 10^n for n <= 19, each below 2^64.
constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();
constexpr int kPowerStep = 19;

// m x 2^e x 10^t needs at most 259 limbs: 10^4969 x 2^64 for the smallest subnormal, or
// 2^16384 before the division by 10^-t for the largest values.
constexpr std::size_t kMaxLimbs = 264;

// Correctly rounded, ties to even, as the C library's printf("%.17Le") writes it, from the exact
// value in integers: the same digits on every processor and with either form of extended.
Rounded RoundTo18Digits(Extended magnitude) {
    const ExtendedBits bits = ToBits(magnitude);
    const std::uint64_t m = bits.significand;
    const int e = (bits.exponent == 0 ? 1 : bits.exponent) - 16383 - 63;
    // The value lies in [2^b, 2^(b + 1)), so its decimal exponent k is floor(b log10 2) or one
    // more. 20201781 / 2^26 is log10 2 closely enough for every b of the format (checked over
    // the whole range with exact arithmetic); >> rounds toward minus infinity on GCC and Clang.
    const int b = e + 63 - __builtin_clzll(m);
    int k = static_cast<int>((static_cast<std::int64_t>(b) * 20201781) >> 26);

    // x = floor(m x 2^e x 10^t), t = 18 - k: 19 digits, or 20 where k is one short; `sticky` for
    // a nonzero fraction cut off.
    std::array<limbs::Limb, kMaxLimbs> x;
    x[0] = m;
    std::size_t n = 1;
    bool sticky = false;
    const int t = kDecimalDigits - k;
    for (int left = t; left > 0; left -= kPowerStep) {
        const limbs::Limb carry =
            limbs::MultiplySmall(x.data(), n, kPowersOfTen[std::min(left, kPowerStep)], 0);
        if (carry != 0) {
            x[n++] = carry;
        }
    }
    if (e > 0) {
        const auto whole = static_cast<std::size_t>(e / limbs::kLimbBits);
        std::copy_backward(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n),
                           x.begin() + static_cast<std::ptrdiff_t>(n + whole));
        std::fill(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(whole), 0);
        n += whole;
        if (e % limbs::kLimbBits != 0) {
            const limbs::Limb carry =
                limbs::ShiftLeft(x.data(), n, static_cast<unsigned>(e % limbs::kLimbBits));
            if (carry != 0) {
                x[n++] = carry;
            }
        }
    } else if (e < 0) {
        // m x 10^t >= 10^18 x 2^-e: never shifted out whole.
        const auto whole = static_cast<std::size_t>(-e / limbs::kLimbBits);
        sticky = std::any_of(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(whole),
                             [](limbs::Limb limb) { return limb != 0; });
        std::copy(x.begin() + static_cast<std::ptrdiff_t>(whole),
                  x.begin() + static_cast<std::ptrdiff_t>(n), x.begin());
        n -= whole;
        if (-e % limbs::kLimbBits != 0) {
            sticky = limbs::ShiftRight(x.data(), n, static_cast<unsigned>(-e % limbs::kLimbBits)) ||
                     sticky;
        }
    }
    for (int left = -t; left > 0; left -= kPowerStep) {
        const limbs::Limb divisor = kPowersOfTen[std::min(left, kPowerStep)];
        sticky = limbs::DivideSmall(x.data(), n, divisor) != 0 || sticky;
        n = limbs::Significant(x.data(), n);
    }
    n = limbs::Significant(x.data(), n);
    if (n > 1 || x[0] >= kPowersOfTen[kPowerStep]) {
        sticky = limbs::DivideSmall(x.data(), n, 10) != 0 || sticky;
        ++k;
    }

    std::uint64_t q = x[0] / 10;
    const std::uint64_t last = x[0] % 10;
    if (last > 5 || (last == 5 && (sticky || (q & 1) != 0))) {
        if (++q == kPowersOfTen[kDecimalDigits]) {
            q = kPowersOfTen[kDecimalDigits - 1];
            ++k;
        }
    }
    Rounded r;
    r.digits.assign(kDecimalDigits, '0');
    for (std::size_t i = kDecimalDigits; i-- > 0; q /= 10) {
        r.digits[i] = static_cast<char>('0' + q % 10);
    }
    r.exponent = k + 1;
    return r;
}

long Trailing(const Rounded& r) { return std::atol(r.digits.c_str() + kShownDigits); }

// The position of a non-negative extended value in the order of all of them: adjacent values
// differ by 1. Bits 0 to 62 of the significand below the biased exponent; the explicit top bit,
// set exactly when the exponent is not 0, is left out so that the subnormals join the normals.
UInt128 OrderKey(Extended value) {
    const ExtendedBits bits = ToBits(value);
    return (static_cast<UInt128>(bits.exponent) << 63) |
           (bits.significand & ~(std::uint64_t{1} << 63));
}

}  // namespace

std::string FormatGeneral(Extended value, std::string_view separator, int* trailing) {
    if (trailing != nullptr) {
        *trailing = 0;
    }
    if (IsNan(value)) {
        return "NAN";
    }
    if (IsInf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }

    Rounded rounded = RoundTo18Digits(Abs(value));
    std::string& digits = rounded.digits;
    int exponent = rounded.exponent;
    if (trailing != nullptr) {
        *trailing = static_cast<int>(Trailing(rounded));
    }

    // Cut to 9 digits, the tenth deciding; a carry out of the first digit leaves "1".
    const bool roundUp = digits[kShownDigits] >= '5';
    digits.resize(kShownDigits);
    if (roundUp) {
        int i = kShownDigits - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i--] = '0';
        }
        if (i < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());

    std::string text = value < 0 ? "-" : "";
    if (exponent >= kLowestFixedExponent && exponent <= kShownDigits) {
        if (exponent <= 0) {
            text += "0";
            text += separator;
            text.append(-exponent, '0');
            text += digits;
        } else if (count <= exponent) {
            text += digits;
            text.append(exponent - count, '0');
        } else {
            text.append(digits, 0, exponent);
            text += separator;
            text.append(digits, exponent);
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    }
    return text;
}

bool CutNeighbours(Extended value, int reach, Extended& below, Extended& above) {
    // The shown ninth digit of the nine leading digits H goes up where the 18-digit rounding
    // reaches H 500000000, that is at the 19-digit decimal c = H 4999999995: halfway between two
    // 18-digit decimals, rounded up by ties to even as the 18th digit is odd. No other
    // cut can be in reach: H - 1's and H + 1's lie at least 5 x 10^8 units of the 18th digit
    // away, beyond 2^32 steps (a unit is at least 9.2 ulp).
    const Rounded rounded = RoundTo18Digits(value);
    const std::string cut = rounded.digits.substr(0, kShownDigits) + "4999999995";
    // Its nearest extended value lies on one side and the other neighbour a step away. Which
    // side, the nearest's own 18-digit rounding tells: within half an ulp of c, at most a tenth
    // of a unit of the 18th digit for a normal value, its digits 10 to 18 read 499999999 or
    // 500000000 (the latter also when c is itself an extended value, from 10^17 on).
    const Extended nearest = detail::NearestExtended(cut, false, rounded.exponent).value;
    if (Trailing(RoundTo18Digits(nearest)) >= kCutTrailing) {
        above = nearest;
        below = NextAfter(nearest, Extended(0));
    } else {
        below = nearest;
        above = NextAfter(nearest, std::numeric_limits<Extended>::infinity());
    }
    const UInt128 key = OrderKey(value);
    return OrderKey(below) + static_cast<unsigned>(reach) >= key &&
           OrderKey(above) <= key + static_cast<unsigned>(reach);
}

}  // namespace normq
