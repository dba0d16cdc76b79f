// The value is 0.D x 10^E, D the significant digits. Near 1 and near 1/2 the quantities that
// matter are 1 - p and |p - 1/2|, and those are formed here on the decimal digits, exactly: 1 - p
// is the nines' complement of p's digits plus one unit in the last place, so p's leading nines
// become leading zeros of 1 - p; p - 1/2 drops the 5 of a leading 5, so the zeros after it become
// leading zeros too. The scanner only counts those runs and keeps the digits after them apart.
//
// Each part is rounded once, by NearestExtended, which also says what the rounding left.
#include "text/exact_decimal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "text/short_decimal.h"

namespace normq::detail {
namespace {

// A decimal 0.D x 10^E, D's first digit nonzero (or D empty for zero); `sticky` stands for
// nonzero digits beyond D.
struct Decimal {
    std::string_view digits;
    bool sticky = false;
    DecimalExponent exponent = 0;
};

RoundedDecimal Round(const Decimal& d) { return NearestExtended(d.digits, d.sticky, d.exponent); }

// The part d again, scaled into the normal range, into split's deep parts: where it came out
// below 2^-16000 its low part would meet the subnormal grid. Only 0 < p < 10^-4817, or p that
// near 1 or 1/2, come here.
[[gnu::cold]] [[gnu::noinline]] void SetDeep(const Decimal& d, SplitProbability& split) {
    const RoundedDecimal scaled =
        NearestExtendedScaled(d.digits, d.sticky, d.exponent, -kDeepExponent);
    split.deep = scaled.value;
    split.deepLow = scaled.low;
}

// Round(d), with split's deep parts set where the part is that small.
RoundedDecimal RoundPart(const Decimal& d, SplitProbability& split) {
    const RoundedDecimal rounded = Round(d);
    if (rounded.value < kDeepPart) {
        SetDeep(d, split);
    }
    return rounded;
}

// Appends the digits of 1 - 0.W to `out`, W the kept digits and `sticky` any nonzero digits
// beyond them: the nines' complement of every digit, plus one unit in the place of the last
// nonzero digit when nothing follows it. When a tail follows, 1 - 0.W lies strictly between the
// complement and the complement plus one unit in W's last place, so the complement with a sticky
// digit stands for it. False, with nothing appended, when W is zero and 1 - 0.W is 1.
bool AppendOneMinus(std::string& out, std::string_view digits, bool sticky) {
    if (!sticky) {
        digits = digits.substr(0, digits.find_last_not_of('0') + 1);
        if (digits.empty()) {
            return false;
        }
    }
    const std::size_t from = out.size();
    out.append(digits);
    for (std::size_t i = from; i < out.size(); ++i) {
        out[i] = static_cast<char>('9' - out[i] + '0');
    }
    if (!sticky) {
        ++out.back();  // the last digit was nonzero, so its complement is below 9: no carry
    }
    return true;
}

// 1 - 0.W, its digits in `scratch`.
Decimal OneMinus(std::string_view digits, bool sticky, std::string& scratch) {
    scratch.clear();
    if (!AppendOneMinus(scratch, digits, sticky)) {
        return {"1", false, 1};
    }
    return {scratch, sticky, 0};
}

// 10^-(1 + run) x (1 - 0.R), rounded, R the digits after a run of nines: 1 - p for
// p = 0.9 9...9 R, and 1/2 - p for p = 0.4 9...9 R; the deep parts as RoundPart sets them.
RoundedDecimal ComplementPastNines(const DigitWindow& rest, std::string& scratch,
                                   SplitProbability& split) {
    Decimal complement = OneMinus(rest.digits, rest.sticky, scratch);
    complement.exponent -= 1 + static_cast<DecimalExponent>(rest.run);
    return RoundPart(complement, split);
}

// Half the gap between x >= 0 and the next extended value above it. For a normal x with a biased
// exponent e the gap is 2^(e - 16383 - 63), a significand of all ones included, so its half is
// written from x's exponent bits where it is normal too; nextafter below that. MinGW's nextafterl
// passes its operands through memory several times over, more than a short text's whole
// conversion costs.
Extended HalfUnitAbove(Extended x) {
    constexpr int kHalfUnitShift = 64;
    const int biased = ToBits(x).exponent;
    if (biased <= kHalfUnitShift) {
        return (NextAfter(x, Extended(1)) - x) / 2;
    }
    ExtendedBits half;
    half.exponent = static_cast<std::uint16_t>(biased - kHalfUnitShift);
    half.significand = std::uint64_t{1} << 63;
    return FromBits(half);
}

// 1/2 - p for 0 < p < 0.1, p = 0.D x 10^E and `p` rounded.
//
// The exact digits, 0.4 9...9 (1 - 0.D) with -E - 1 nines, run long for a small p, while the
// rounded p nearly always settles the result: 1/2 - rounded = hi + lo exactly (Fast2Sum, as
// 1/2 > rounded), and p lies within half a unit of `rounded`. Unless lo and that half unit
// together reach a point halfway between hi and a neighbour, 1/2 - p rounds to hi too, and
// leaves lo - (p - rounded), p - rounded being what p's rounding left.
RoundedDecimal HalfMinusSmall(const DigitWindow& p, DecimalExponent exponent,
                              const RoundedDecimal& pRounded, std::string& scratch) {
    const Extended rounded = pRounded.value;
    const Extended hi = 0.5_x - rounded;
    const Extended lo = (0.5_x - hi) - rounded;
    const Extended halfUnitOfP = HalfUnitAbove(rounded);
    // hi lies in (0.25, 1/2] (p < 0.1): its neighbours are 2^-65 away, but 2^-64 above 1/2.
    const Extended halfwayBelow = 0x1p-66_x;
    const Extended halfwayAbove = hi < 0.5_x ? 0x1p-66_x : 0x1p-65_x;
    if (lo - halfUnitOfP > -halfwayBelow && lo + halfUnitOfP < halfwayAbove) {
        return {hi, lo - pRounded.low};
    }
    scratch.assign(1, '4');
    bool sticky = true;
    const DecimalExponent nines = -exponent - 1;
    if (nines > static_cast<DecimalExponent>(kMaxSignificantDigits)) {
        scratch.append(kMaxSignificantDigits, '9');
    } else {
        scratch.append(static_cast<std::size_t>(nines), '9');
        AppendOneMinus(scratch, p.digits, p.sticky);  // p > 0: never 1
        sticky = p.sticky;
    }
    return Round({scratch, sticky, 0});
}

DecimalPart Exact(const Decimal& d) {
    return {d.digits, d.sticky, static_cast<std::int64_t>(d.exponent)};
}

// 10^-(1 + run) x (1 - 0.R), exactly, for the same p as ComplementPastNines.
DecimalPart ExactComplementPastNines(const DigitWindow& rest, std::string& scratch) {
    Decimal complement = OneMinus(rest.digits, rest.sticky, scratch);
    complement.exponent -= 1 + static_cast<DecimalExponent>(rest.run);
    return Exact(complement);
}

}  // namespace

char DifferenceRunDigit(char first) {
    return first == '9' || first == '4' ? '9' : first == '5' ? '0' : '\0';
}

TypedDecimal RoundFromDigits(bool negative, DecimalExponent exponent,
                             const DigitWindow& significant, const DigitWindow& difference,
                             std::string& scratch) {
    TypedDecimal read;
    if (RoundShortFraction(negative, exponent, significant, read)) {
        return read;
    }
    const std::string& digits = significant.digits;
    if (digits.empty()) {
        read.value = negative ? -Extended(0) : Extended(0);
        return read;
    }
    const RoundedDecimal value = NearestExtended(digits, significant.sticky, exponent);
    read.value = negative ? -value.value : value.value;
    // 0.D x 10^E with a nonzero first digit is below 1 exactly when E <= 0.
    read.inUnitInterval = !negative && exponent <= 0;
    if (!read.inUnitInterval) {
        return read;
    }

    RoundedDecimal tail = value;
    RoundedDecimal offset;
    SplitProbability& split = read.split;
    if (exponent < 0) {
        if (value.value < kDeepPart) {
            SetDeep({digits, significant.sticky, exponent}, split);
        }
        offset = HalfMinusSmall(significant, exponent, value, scratch);
    } else {
        // 0.1 <= p < 1: E = 0, so digit positions are those after the separator.
        const char first = digits.front();
        const bool differenceIsZero = difference.digits.empty() && !difference.sticky;
        split.aboveHalf = first > '5' || (first == '5' && !differenceIsZero);
        if (split.aboveHalf) {
            // Below 0.9 the tail is above 0.1 and the offset above 0.04 or so: never deep.
            tail = first == '9' ? ComplementPastNines(difference, scratch, split)
                                : Round(OneMinus(digits, significant.sticky, scratch));
            if (first == '5') {
                // p = 0.5 0...0 R: p - 1/2 = 10^-(1 + run) x 0.R.
                offset = RoundPart({difference.digits, difference.sticky,
                                    -1 - static_cast<DecimalExponent>(difference.run)},
                                   split);
            } else {
                scratch.assign(digits);
                scratch.front() = static_cast<char>(first - 5);
                offset = Round({scratch, significant.sticky, 0});
            }
        } else if (first == '4') {
            offset = ComplementPastNines(difference, scratch, split);
        } else if (first < '4') {
            // 1 - p has a first digit of 6 or more; 1/2 - p takes 5 from it.
            const Decimal complement = OneMinus(digits, significant.sticky, scratch);
            scratch.front() = static_cast<char>(scratch.front() - 5);  // p < 0.4: never 1
            offset = Round(complement);
        }  // else p = 1/2 exactly: the offset stays 0
    }
    split.tail = tail.value;
    split.tailLow = tail.low;
    split.offset = offset.value;
    split.offsetLow = offset.low;
    return read;
}

}  // namespace normq::detail

namespace normq::detail {

// The same cases as RoundFromDigits, each part spelled out instead of rounded. Accepted parts lie
// above the smallest subnormal, so their exponents fit 64 bits.
DecimalPart ExactPartDigits(TypedPart which, DecimalExponent exponent,
                            const DigitWindow& significant, const DigitWindow& difference,
                            std::string& scratch) {
    const std::string& digits = significant.digits;
    const Decimal p = {digits, significant.sticky, exponent};
    const bool tail = which == TypedPart::kTail;
    if (exponent < 0) {
        if (tail) {
            return Exact(p);
        }
        // 1/2 - p = 0.4 9...9 (1 - 0.D), with -E - 1 nines.
        scratch.assign(1, '4');
        const DecimalExponent nines = -exponent - 1;
        if (nines > static_cast<DecimalExponent>(kMaxSignificantDigits)) {
            scratch.append(kMaxSignificantDigits, '9');
            return {scratch, true, 0};
        }
        scratch.append(static_cast<std::size_t>(nines), '9');
        AppendOneMinus(scratch, digits, significant.sticky);
        return {scratch, significant.sticky, 0};
    }
    const char first = digits.front();
    const bool differenceIsZero = difference.digits.empty() && !difference.sticky;
    if (first > '5' || (first == '5' && !differenceIsZero)) {
        if (tail) {
            return first == '9' ? ExactComplementPastNines(difference, scratch)
                                : Exact(OneMinus(digits, significant.sticky, scratch));
        }
        if (first == '5') {
            return {difference.digits, difference.sticky,
                    -1 - static_cast<std::int64_t>(difference.run)};
        }
        scratch.assign(digits);
        scratch.front() = static_cast<char>(first - 5);
        return {scratch, significant.sticky, 0};
    }
    if (tail) {
        return Exact(p);
    }
    if (first == '4') {
        return ExactComplementPastNines(difference, scratch);
    }
    Decimal complement = OneMinus(digits, significant.sticky, scratch);
    scratch.front() = static_cast<char>(scratch.front() - 5);
    return Exact(complement);
}

}  // namespace normq::detail
