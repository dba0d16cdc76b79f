// Three ways to the nearest extended value of 0.D x 10^E, from the cheapest:
//
// - Up to 19 digits and a scale 10^s with |s| <= 27: both are exact in extended, so one IEEE
//   multiplication or division rounds correctly, and Dekker's exact product gives what it left.
// - Otherwise the first k <= 38 digits, M, as an integer: the value is (M + f) x 10^q, q = E - k,
//   0 <= f < 1 (f > 0 only when digits follow, and then M >= 10^37). X = (2M + [f > 0]) x 5^j x C
//   exactly in 320 bits, with 10^q = 5^j 2^j 10^(28 i) and C the 128-bit rounding of 10^(28 i)
//   (decimal_powers.h, within 2^-128). Taking f as 1/2 errs by at most 0.5 x 10^-37, C by 2^-128:
//   X x 2^g is the value within 2^-123.8 relative. Y, X's top 126 bits, is then within 8 of
//   the value in units of Y's last bit (2^126 x 2^-123.8 < 5, plus 1 for the bits cut). Y's
//   bits below the last bit kept (the 64th, or that of the smallest subnormal) decide the
//   rounding, unless they lie within 8 units of one half.
// - There, within 2^-120 of a halfway point, the decimal is compared exactly with that point in
//   big integers: D x 10^s against (2m + 1) x 2^(u-1). Only texts made near a halfway point get
//   there, and the comparison is quadratic in the digits' length, at most about 24,000 of them.
//
// Every path reads the digits once at most, so a long text costs time in proportion.
#include "text/decimal_rounding.h"

#include <array>
#include <cstdint>
#include <limits>

#include "arithmetic/int128.h"
#include "arithmetic/limbs.h"
#include "arithmetic/natural.h"
#include "text/decimal_powers.h"
#include "text/exceptions.h"
#include "text/short_exact.h"

namespace normq::detail {
namespace {

using exact::Natural;

// |0.D x 10^E| with D's first digit nonzero is at least 10^(E-1), beyond the largest extended
// (about 1.19e4932) once E > 4933, and below half the smallest subnormal (about 1.82e-4951)
// once E < -4950.
constexpr DecimalExponent kOverflowExponent = 4933;
constexpr DecimalExponent kUnderflowExponent = -4950;

// The exponent of the smallest subnormal, 2^-16445: the grid of every result below 2^-16382.
constexpr int kSmallestUlpExponent = -16445;

constexpr std::size_t kExactIntegerDigits = 19;  // below 2^64: exact in the significand
constexpr std::size_t kLeadingDigits = 38;       // 2 x 10^38 < 2^128
constexpr int kTopBit = 125;                     // Y's top bit
constexpr UInt128 kError = 8;                    // in units of Y's last bit, derived above

constexpr auto kPowersOfFive = [] {
    std::array<std::uint64_t, decimal_powers::kStep> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

constexpr auto kIntegerPowersOfTen = [] {
    std::array<std::uint64_t, kExactIntegerDigits + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

std::uint64_t DigitsValue(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

void MultiplyByPowerOfFive(Natural& x, DecimalExponent exponent) {
    constexpr int kChunk = 27;  // 5^27 < 2^64
    for (; exponent >= kChunk; exponent -= kChunk) {
        x.MultiplySmall(kPowersOfFive[kChunk]);
    }
    x.MultiplySmall(kPowersOfFive[static_cast<std::size_t>(exponent)]);
}

// The sign of 0.D x 10^E - (2 m + 1) x 2^(u - 1), D followed by a 1 when `sticky`.
int CompareWithHalfway(std::string_view digits, bool sticky, int exponent, std::uint64_t m, int u) {
    Natural decimal;
    for (std::size_t at = 0; at < digits.size(); at += kExactIntegerDigits) {
        const std::string_view chunk = digits.substr(at, kExactIntegerDigits);
        decimal.MultiplyAdd(kIntegerPowersOfTen[chunk.size()], DigitsValue(chunk));
    }
    if (sticky) {
        decimal.MultiplyAdd(10, 1);
    }
    const DecimalExponent scale =
        exponent - static_cast<DecimalExponent>(digits.size()) - (sticky ? 1 : 0);
    Natural halfway(m);
    halfway.MultiplyAdd(2, 1);
    // decimal x 5^scale x 2^scale against halfway x 2^(u - 1): the fives on one side, then the
    // twos on the side of the larger power.
    if (scale >= 0) {
        MultiplyByPowerOfFive(decimal, scale);
    } else {
        MultiplyByPowerOfFive(halfway, -scale);
    }
    const DecimalExponent twos = scale - (u - 1);
    if (twos >= 0) {
        decimal.ShiftLeft(static_cast<std::size_t>(twos));
    } else {
        halfway.ShiftLeft(static_cast<std::size_t>(-twos));
    }
    return Compare(decimal, halfway);
}

// Bits [shift, shift + 128) of a 320-bit number.
UInt128 BitsFrom(const std::array<std::uint64_t, 5>& x, int shift) {
    const auto limb = static_cast<std::size_t>(shift / 64);
    const int bit = shift % 64;
    auto at = [&x](std::size_t i) { return i < x.size() ? x[i] : 0; };
    const UInt128 low = MakeUInt128(at(limb + 1), at(limb));
    if (bit == 0) {
        return low;
    }
    return (low >> bit) | (static_cast<UInt128>(at(limb + 2)) << (128 - bit));
}

// magnitude x 2^exponent in extended, cut toward zero where it holds more bits (exact where it
// fits); infinity beyond the range. The bits are set directly: a library's ldexp costs more than
// the rest of a conversion under some C run-times.
Extended Compose(bool negative, UInt128 magnitude, int exponent) {
    if (magnitude == 0) {
        return negative ? -Extended(0) : Extended(0);
    }
    const std::uint64_t high = High64(magnitude);
    const int top =
        high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(Low64(magnitude));
    int shift = top - 63;  // to a significand whose top bit is bit 63
    int biased = exponent + shift + 63 + 16383;
    if (biased >= 0x7fff) {
        return negative ? -std::numeric_limits<Extended>::infinity()
                        : std::numeric_limits<Extended>::infinity();
    }
    if (biased <= 0) {
        shift += 1 - biased;  // a subnormal: significand x 2^-16445
        biased = 0;
    }
    const UInt128 significand = shift >= 128 ? 0
                                : shift >= 0 ? magnitude >> shift
                                             : magnitude << -shift;
    ExtendedBits bits;
    bits.negative = negative;
    bits.exponent = static_cast<std::uint16_t>(biased);
    bits.significand = Low64(significand);
    return FromBits(bits);
}

// twos scales the result by 2^twos before its rounding: a shift of the bits' weight alone.
RoundedDecimal Scaled(std::string_view digits, bool sticky, int exponent, int twos) {
    const std::size_t kept = digits.size() < kLeadingDigits ? digits.size() : kLeadingDigits;
    const std::size_t first = kept < kExactIntegerDigits ? kept : kExactIntegerDigits;
    const UInt128 leading =
        MultiplyFull(DigitsValue(digits.substr(0, first)), kIntegerPowersOfTen[kept - first]) +
        DigitsValue(digits.substr(first, kept - first));
    // Trailing zeros are gone unless `sticky`, so more digits mean a nonzero fraction f.
    const bool fraction = sticky || digits.size() > kept;
    const UInt128 twice = 2 * leading + (fraction ? 1 : 0);

    const int q = exponent - static_cast<int>(kept);
    const int i = (q >= 0 ? q : q - (decimal_powers::kStep - 1)) / decimal_powers::kStep;
    const int j = q - i * decimal_powers::kStep;
    const decimal_powers::Power& power =
        decimal_powers::kPowers[static_cast<std::size_t>(i - decimal_powers::kFirst)];

    // twice x 5^j in three limbs, then times C in five.
    std::array<std::uint64_t, 3> a{Low64(twice), High64(twice), 0};
    a[2] = limbs::MultiplySmall(a.data(), 2, kPowersOfFive[static_cast<std::size_t>(j)], 0);
    const std::array<std::uint64_t, 2> c{power.low, power.high};
    std::array<std::uint64_t, 5> x{};
    for (std::size_t m = 0; m < a.size(); ++m) {
        x[m + c.size()] = limbs::AddProduct(x.data() + m, c.data(), c.size(), a[m]);
    }

    // X x 2^(j + exponent - 1) is the value; Y = X's top bits, its last bit worth 2^unit.
    const int cut = limbs::TopBit(x.data(), limbs::Significant(x.data(), x.size())) - kTopBit;
    const UInt128 y = BitsFrom(x, cut);
    const int unit = j + power.exponent - 1 + cut + twos;
    const int ulp = unit + 62 > kSmallestUlpExponent ? unit + 62 : kSmallestUlpExponent;
    const int r = ulp - unit;  // Y's bits below the last one kept
    if (r > kTopBit + 2) {
        // Y + kError < 2^126 is below half the smallest subnormal, 2^(r - 1) units.
        return {0, Compose(false, y, unit)};
    }
    const UInt128 m = y >> r;
    const UInt128 rest = y & ((static_cast<UInt128>(1) << r) - 1);
    const UInt128 half = static_cast<UInt128>(1) << (r - 1);
    bool up;
    if (rest > half + kError) {
        up = true;
    } else if (rest + kError < half) {
        up = false;
    } else {
        const int side = CompareWithHalfway(digits, sticky, exponent, Low64(m), ulp - twos);
        up = side > 0 || (side == 0 && (m & 1) != 0);
    }
    const UInt128 rounded = m + (up ? 1 : 0);
    const Extended value = Compose(false, rounded, ulp);
    if (IsInf(value)) {
        throw EConvertError("beyond the extended range");
    }
    // Modulo 2^128, then read as signed: |left| < 2^127 even where rounded << r is not.
    const auto left = static_cast<Int128>(y - (rounded << r));
    return {value, Compose(left < 0, static_cast<UInt128>(left < 0 ? -left : left), unit)};
}

}  // namespace

RoundedDecimal NearestExtended(std::string_view digits, bool sticky, DecimalExponent exponent) {
    if (!sticky) {
        digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    }
    if (digits.empty() || exponent < kUnderflowExponent) {
        return {};
    }
    if (exponent > kOverflowExponent) {
        throw EConvertError("beyond the extended range");
    }
    const int e = static_cast<int>(exponent);
    const int scale = e - static_cast<int>(digits.size());
    if (!sticky && digits.size() <= kExactIntegerDigits && scale >= -kExactPowersOfTen &&
        scale <= kExactPowersOfTen) {
        return ShortExact(DigitsValue(digits), scale);
    }
    return Scaled(digits, sticky, e, 0);
}

RoundedDecimal NearestExtendedScaled(std::string_view digits, bool sticky, DecimalExponent exponent,
                                     int twos) {
    if (!sticky) {
        digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    }
    if (digits.empty() || exponent < kUnderflowExponent - 1 || exponent > kOverflowExponent) {
        return {};
    }
    return Scaled(digits, sticky, static_cast<int>(exponent), twos);
}

}  // namespace normq::detail
