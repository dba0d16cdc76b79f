// The value is 0.D x 10^E, D the significant digits. Near 1 and near 1/2 the quantities that
// matter are 1 - p and |p - 1/2|, and those are formed here on the decimal digits, exactly: 1 - p
// is the nines' complement of p's digits plus one unit in the last place, so p's leading nines
// become leading zeros of 1 - p; p - 1/2 drops the 5 of a leading 5, so the zeros after it become
// leading zeros too. The scanner only counts those runs and keeps the digits after them apart.
//
// Rounding: short results take one correctly rounded multiplication or division; longer ones go
// to the C library's conversion, handed a canonical text that only means one thing.
#include "text/exact_decimal.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "text/decimal_rounding.h"
#include "text/exceptions.h"

namespace normq::detail {
namespace {

// |value| = 0.D x 10^E with D's first digit nonzero is at least 10^(E-1), beyond the largest
// extended (about 1.19e4932) once E > 4933, and below half the smallest subnormal (about
// 1.82e-4951) once E < -4950.
constexpr DecimalExponent kOverflowExponent = 4933;
constexpr DecimalExponent kUnderflowExponent = -4950;

// Up to 19 digits make an integer below 2^64, held exactly in the extended significand, and
// every power of ten up to 10^27 = 2^27 * 5^27 is exact too (5^27 < 2^64). A value of that form
// is then one multiplication or division away, which IEEE arithmetic rounds correctly: the
// short texts people type need no big-number conversion.
constexpr std::size_t kExactIntegerDigits = 19;
constexpr int kExactPowersOfTen = 27;

constexpr auto kPowersOfTen = [] {
    std::array<Extended, kExactPowersOfTen + 1> powers{};
    Extended power = 1;
    for (Extended& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// A decimal 0.D x 10^E, D's first digit nonzero (or D empty for zero); `sticky` stands for
// nonzero digits beyond D.
struct Decimal {
    std::string digits;
    bool sticky = false;
    DecimalExponent exponent = 0;
};

// The extended value nearest to `d`, ties to even; throws beyond the extended range.
Extended Round(Decimal d, bool negative) {
    if (!d.sticky) {
        d.digits.erase(d.digits.find_last_not_of('0') + 1);
    }
    if (d.digits.empty() || d.exponent < kUnderflowExponent) {
        return negative ? -0.0L : 0.0L;
    }
    if (d.exponent > kOverflowExponent) {
        throw EConvertError("beyond the extended range");
    }
    const DecimalExponent scale = d.exponent - static_cast<DecimalExponent>(d.digits.size());
    if (!d.sticky && d.digits.size() <= kExactIntegerDigits && scale >= -kExactPowersOfTen &&
        scale <= kExactPowersOfTen) {
        std::uint64_t integer = 0;
        for (const char c : d.digits) {
            integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
        }
        const auto significand = static_cast<Extended>(integer);
        const auto s = static_cast<int>(scale);
        const Extended value =
            s >= 0 ? significand * kPowersOfTen[s] : significand / kPowersOfTen[-s];
        return negative ? -value : value;
    }
    if (d.sticky) {
        d.digits.push_back('1');
    }
    // D x 10^(E - |D|): within the extended range and 12,001 digits, that exponent fits any
    // integer type.
    const auto integerScale =
        static_cast<long long>(d.exponent - static_cast<DecimalExponent>(d.digits.size()));
    const Extended value =
        NearestExtended((negative ? "-" : "") + d.digits + "e" + std::to_string(integerScale));
    if (std::isinf(value)) {
        throw EConvertError("beyond the extended range");
    }
    return value;
}

// 1 - 0.W, W the kept digits and `sticky` any nonzero digits beyond them: the nines'
// complement of every digit, plus one unit in the place of the last nonzero digit when nothing
// follows it. When a tail follows, 1 - 0.W lies strictly between the complement and the
// complement plus one unit in W's last place, so the complement with a sticky digit stands for it.
Decimal OneMinus(std::string digits, bool sticky) {
    if (!sticky) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty()) {
            return {"1", false, 1};
        }
    }
    for (char& c : digits) {
        c = static_cast<char>('9' - c + '0');
    }
    if (!sticky) {
        ++digits.back();  // the last digit was nonzero, so its complement is below 9: no carry
    }
    return {std::move(digits), sticky, 0};
}

// 10^-(1 + run) x (1 - 0.R), rounded, R the digits after a run of nines: 1 - p for
// p = 0.9 9...9 R, and 1/2 - p for p = 0.4 9...9 R.
Extended ComplementPastNines(const DigitWindow& rest) {
    Decimal complement = OneMinus(rest.digits, rest.sticky);
    complement.exponent -= 1 + static_cast<DecimalExponent>(rest.run);
    return Round(std::move(complement), false);
}

// 1/2 - p for 0 < p < 0.1, p = 0.D x 10^E and `rounded` its nearest extended value.
//
// The exact digits, 0.4 9...9 (1 - 0.D) with -E - 1 nines, run long for a small p, while the
// rounded p nearly always settles the result: 1/2 - rounded = hi + lo exactly (Fast2Sum, as
// 1/2 > rounded), and p lies within half a unit of `rounded`. Unless lo and that half unit
// together reach a point halfway between hi and a neighbour, 1/2 - p rounds to hi too.
Extended HalfMinusSmall(const DigitWindow& p, DecimalExponent exponent, Extended rounded) {
    const Extended hi = 0.5L - rounded;
    const Extended lo = (0.5L - hi) - rounded;
    const Extended halfUnitOfP = (std::nextafter(rounded, 1.0L) - rounded) / 2;
    const Extended halfwayBelow = (hi - std::nextafter(hi, 0.0L)) / 2;
    const Extended halfwayAbove = (std::nextafter(hi, 1.0L) - hi) / 2;
    if (lo - halfUnitOfP > -halfwayBelow && lo + halfUnitOfP < halfwayAbove) {
        return hi;
    }
    Decimal offset{"4", false, 0};
    const DecimalExponent nines = -exponent - 1;
    if (nines > static_cast<DecimalExponent>(kMaxSignificantDigits)) {
        offset.digits.append(kMaxSignificantDigits, '9');
        offset.sticky = true;
    } else {
        offset.digits.append(static_cast<std::size_t>(nines), '9');
        const Decimal complement = OneMinus(p.digits, p.sticky);
        offset.digits += complement.digits;
        offset.sticky = complement.sticky;
    }
    return Round(std::move(offset), false);
}

}  // namespace

char DifferenceRunDigit(char first) {
    return first == '9' || first == '4' ? '9' : first == '5' ? '0' : '\0';
}

TypedDecimal RoundFromDigits(bool negative, DecimalExponent exponent,
                             const DigitWindow& significant, const DigitWindow& difference) {
    TypedDecimal read;
    const std::string& digits = significant.digits;
    if (digits.empty()) {
        read.value = negative ? -0.0L : 0.0L;
        return read;
    }
    read.value = Round({digits, significant.sticky, exponent}, negative);
    // 0.D x 10^E with a nonzero first digit is below 1 exactly when E <= 0.
    read.inUnitInterval = !negative && exponent <= 0;
    if (!read.inUnitInterval) {
        return read;
    }

    SplitProbability& split = read.split;
    if (exponent < 0) {
        split.tail = read.value;
        split.offset = HalfMinusSmall(significant, exponent, read.value);
        return read;
    }

    // 0.1 <= p < 1: E = 0, so digit positions are those after the separator.
    const char first = digits.front();
    const bool differenceIsZero = difference.digits.empty() && !difference.sticky;
    split.aboveHalf = first > '5' || (first == '5' && !differenceIsZero);
    if (split.aboveHalf) {
        split.tail = first == '9' ? ComplementPastNines(difference)
                                  : Round(OneMinus(digits, significant.sticky), false);
        if (first == '5') {
            // p = 0.5 0...0 R: p - 1/2 = 10^-(1 + run) x 0.R.
            split.offset = Round({difference.digits, difference.sticky,
                                  -1 - static_cast<DecimalExponent>(difference.run)},
                                 false);
        } else {
            Decimal offset{digits, significant.sticky, 0};
            offset.digits.front() = static_cast<char>(first - 5);
            split.offset = Round(std::move(offset), false);
        }
        return read;
    }

    split.tail = read.value;
    if (first == '4') {
        split.offset = ComplementPastNines(difference);
    } else if (first < '4') {
        // 1 - p has a first digit of 6 or more; 1/2 - p takes 5 from it.
        Decimal offset = OneMinus(digits, significant.sticky);
        offset.digits.front() = static_cast<char>(offset.digits.front() - 5);
        split.offset = Round(std::move(offset), false);
    }  // else p = 1/2 exactly: the offset stays 0
    return read;
}

}  // namespace normq::detail
