// The midpoint c' = X / 2^s is exact (X = 2m + 1 from below = m 2^(1-s)). Phi increases, so
// |z| > c' exactly when the offset d > A(c') = Phi(c') - 1/2, or the tail q < Q(c') = 1 - Phi(c').
// With A(x) = phi(x) x T(x), T(x) = sum over n >= 0 of x^(2n) / (2n+1)!! (all terms positive),
// and the typed part as N / 10^k (N = the digits for d; N = 10^k / 2 - the digits for 1/2 - q):
//
//   d > A(x)  <=>  N 2^s sqrt(2 pi) e^(x^2/2) > 10^k X T(x),
//
// and the same for 1/2 - q > A(x), which is q < Q(x). Both sides are positive, so squaring keeps
// their order and takes away the square root:
//
//   N^2 2^(2s+1) pi e^(x^2)  against  10^(2k) X^2 T(x)^2,
//
// the integers exact, pi, e^(x^2) and T(x) intervals in fixed point with F fractional bits and
// an integer part as wide as they need (e^(x^2) reaches 2^33,300 at x = 152). Every rounding is
// directed (down for the lower end, up for the upper), and each series adds its remainder bound
// to the upper end, so the true sides lie in the computed intervals: disjoint intervals decide.
//
// The tail's sides agree to within Q(x) of their size (1/2 - q against A(x) = 1/2 - Q(x)), so
// their difference needs F = P + log2(e^(x^2/2)) bits for P bits of q against Q(x): about 16,700
// more at x = 152. P starts at a few hundred bits and grows 16-fold while the intervals overlap
// (a try costs at least the cancelled bits, so many small tries would cost more than the last
// one; with 16-fold steps the last try dominates), up to what the typed digits can tell (their
// count in bits, plus a margin): with 12,000 digits and a sticky tail the typed part itself is
// an interval 10^-12000 wide relative, and where it contains Phi(c') no precision decides. There
// the fast path's digits stay, which practically never happens.
//
// From x = 10 on, that series costs some e x^2 / 2 terms of 16,700 bits and more (0.4 s at
// x = 150), and a first try compares the tail through the Mills ratio instead (SideByMillsRatio),
// without the cancellation; only where that stays undecided at a few hundred bits does the
// series follow.
#include "numeric/exact_side.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "arithmetic/natural.h"
#include "numeric/exact_constants.h"

namespace normq {
namespace {

using exact::Interval;
using exact::Natural;
using exact::Rounding;

constexpr std::size_t kStartBits = 256;
constexpr std::size_t kGuardBits = 32;
constexpr std::size_t kPrecisionStep = 16;
constexpr double kBitsPerDigit = 3.3219280948873623;  // log2(10)
constexpr double kLog2E = 1.4426950408889634;
constexpr int kDigitsPerChunk = 19;  // 10^19 < 2^64
constexpr std::uint64_t kChunk = 10000000000000000000ULL;

Natural PowerOfTen(std::uint64_t exponent) {
    Natural power(1);
    for (; exponent >= kDigitsPerChunk; exponent -= kDigitsPerChunk) {
        power.MultiplySmall(kChunk);
    }
    for (; exponent > 0; --exponent) {
        power.MultiplySmall(10);
    }
    return power;
}

Natural FromDigits(std::string_view digits) {
    Natural n;
    std::size_t i = 0;
    while (i < digits.size()) {
        const std::size_t take =
            i == 0 ? (digits.size() - 1) % kDigitsPerChunk + 1 : kDigitsPerChunk;
        std::uint64_t chunk = 0;
        std::uint64_t scale = 1;
        for (std::size_t j = 0; j < take; ++j) {
            chunk = chunk * 10 + static_cast<std::uint64_t>(digits[i + j] - '0');
            scale *= 10;
        }
        n.MultiplySmall(scale);
        n.AddSmall(chunk);
        i += take;
    }
    return n;
}

Natural PowerOfTwo(std::size_t exponent) { return Natural(1).ShiftLeft(exponent); }

void ToFewerBits(Interval& value, std::size_t bits) {
    exact::ShiftRight(value.lo, bits, Rounding::kDown);
    exact::ShiftRight(value.hi, bits, Rounding::kUp);
}

// pi with `bits` fractional bits from the generated table t = floor(pi 2^F): pi 2^F lies in
// [t, t + 1), so pi 2^bits lies in [floor(t / 2^(F - bits)), floor(t / 2^(F - bits)) + 1] when
// bits <= F (t + 1 <= (floor(t / 2^d) + 1) 2^d), and in [t, t + 1] 2^(bits - F) beyond.
Interval Pi(std::size_t bits) {
    using exact_constants::kPiFractionBits;
    using exact_constants::kPiLimbs;
    const Natural table = Natural::FromLimbs(kPiLimbs, std::size(kPiLimbs));
    Interval pi{table, table};
    if (bits <= kPiFractionBits) {
        pi.lo.ShiftRight(kPiFractionBits - bits);
        pi.hi = pi.lo;
        pi.hi.AddSmall(1);
    } else {
        pi.hi.AddSmall(1);
        pi.lo.ShiftLeft(bits - kPiFractionBits);
        pi.hi.ShiftLeft(bits - kPiFractionBits);
    }
    return pi;
}

// x = X / 2^s held exactly, with X^2.
struct Midpoint {
    Natural x;
    Natural square;
    std::size_t s = 0;
    std::uint64_t squareCeiling = 0;  // ceil(x^2): x <= 152
};

// The series sum over n >= 0 of prod_(i = 1..n) y / d_i, y = Y / 2^t, d_i = i (e^y) or 2i + 1
// (T at x^2 = y), to `bits` fractional bits, by Horner's rule from the top:
//
//   a_m = 1 + (y / d_m) a_(m+1),  the series being a_1,
//
// k levels at a time, so that one long product by Y^k and one division by D = d_m ... d_(m+k-1)
// (below 2^64) serve k terms:
//
//   a_m D 2^(tk) = C + Y^k a_(m+k),  C = sum over j < k of Y^j 2^(t(k-j)) d_(m+j) ... d_(m+k-1).
//
// Start: once y / d_(M+1) <= 1/2, with d increasing, the rest a_(M+1) lies in [1, 2] (its terms
// at most 2^-n). Each a_m is held as A_m / 2^(F_m): every step is increasing in A (products,
// sums and quotients of positives), so rounding the lower end down and the upper up keeps the
// true a_m inside. Tightness, not truth: an error of one unit in A_m reaches the sum multiplied
// by the term y^(m-1) / (d_1 ... d_(m-1)), so F_m is `bits` plus that term's log2 (near 2^16,400
// at x = 152) plus guard bits, and M is where the terms fall below 2^-(bits + 8): the result is
// within a unit or two of the forward sum's width, not its width of one unit a term.
Interval RatioSeries(const Natural& y, std::size_t t, bool odd, std::size_t bits) {
    const auto divisor = [odd](std::uint64_t i) { return odd ? 2 * i + 1 : i; };
    const double log2Y = y.Log2() - static_cast<double>(t);
    // log2 of the terms, estimated in doubles: they only set M and the F_m.
    std::vector<double> logTerm{0.0};
    while (logTerm.back() > -static_cast<double>(bits) - 8 ||
           log2Y > std::log2(static_cast<double>(divisor(logTerm.size()))) - 1.5) {
        logTerm.push_back(logTerm.back() + log2Y -
                          std::log2(static_cast<double>(divisor(logTerm.size()))));
    }
    // The start's condition y / d_(M+1) <= 1/2 in integers: 2 Y <= d_(M+1) 2^t.
    std::uint64_t top = logTerm.size();
    Natural twice = y;
    twice.ShiftLeft(1);
    for (;; ++top) {
        Natural bound(divisor(top + 1));
        bound.ShiftLeft(t);
        if (Compare(twice, bound) <= 0) {
            break;
        }
    }
    // k divisors of at most topBits bits each, k topBits <= 63, up to M rounded up to k's
    // multiple (by fewer than 64).
    const double topBits = std::ceil(std::log2(static_cast<double>(divisor(top + 64)))) + 1;
    const auto k = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(63.0 / topBits));
    top = (top + k - 1) / k * k;
    std::vector<Natural> powers{Natural(1)};
    for (std::uint64_t j = 1; j <= k; ++j) {
        powers.push_back(powers.back() * y);
    }
    const std::size_t guard = 64;
    const auto fractionBits = [&](std::uint64_t m) {
        const double log2 = m - 1 < logTerm.size() ? logTerm[m - 1] : 0.0;
        return bits + guard + static_cast<std::size_t>(std::max(0.0, std::ceil(log2)));
    };
    std::size_t f = fractionBits(top + 1);
    Interval a{PowerOfTwo(f), PowerOfTwo(f + 1)};
    for (std::uint64_t m = top + 1 - k; m >= 1; m -= k) {
        Natural c;
        std::uint64_t product = 1;
        for (std::uint64_t j = k; j-- > 0;) {
            product *= divisor(m + j);
            Natural part = powers[j];
            part.MultiplySmall(product);
            part.ShiftLeft(t * (k - j));
            c += part;
        }
        const std::size_t next = fractionBits(m);
        a.lo = a.lo * powers[k];
        a.hi = a.hi * powers[k];
        a.lo.AddShifted(c, f);
        a.hi.AddShifted(c, f);
        // 2^(F_m) / 2^(tk + F_(m+k)): a shift either way, exact to the left.
        if (t * k + f >= next) {
            exact::ShiftRight(a.lo, t * k + f - next, Rounding::kDown);
            exact::ShiftRight(a.hi, t * k + f - next, Rounding::kUp);
        } else {
            a.lo.ShiftLeft(next - t * k - f);
            a.hi.ShiftLeft(next - t * k - f);
        }
        exact::DivideSmall(a.lo, product, Rounding::kDown);
        exact::DivideSmall(a.hi, product, Rounding::kUp);
        f = next;
        if (m <= k) {
            break;
        }
    }
    exact::ShiftRight(a.lo, f - bits, Rounding::kDown);
    exact::ShiftRight(a.hi, f - bits, Rounding::kUp);
    return a;
}

// e^(x^2) = (e^(x^2 / 2^j))^(2^j), j making the reduced argument w < 1 (RatioSeries with
// d_i = i). Each squaring doubles the relative error, which j more guard bits keep out of the
// result.
Interval ExpOfSquare(const Midpoint& c, std::size_t bits) {
    const std::size_t squareBits = c.square.BitLength();
    const std::size_t j = squareBits > 2 * c.s ? squareBits - 2 * c.s : 0;
    const std::size_t guarded = bits + j + kGuardBits;
    Interval sum = RatioSeries(c.square, 2 * c.s + j, false, guarded);
    for (std::size_t i = 0; i < j; ++i) {
        sum.lo = sum.lo * sum.lo;
        sum.hi = sum.hi * sum.hi;
        ToFewerBits(sum, guarded);
    }
    ToFewerBits(sum, j + kGuardBits);
    return sum;
}

// T(x) = sum of x^(2n) / (2n+1)!!: RatioSeries with d_i = 2i + 1.
Interval SeriesT(const Midpoint& c, std::size_t bits) {
    return RatioSeries(c.square, 2 * c.s, true, bits);
}

Midpoint MidpointOf(Extended below, Extended above) {
    // The spacing of `below`'s binade, the subnormals' below the normal range.
    const int e = std::max(Ilogb(below), -16382) - 63;
    const auto m = static_cast<std::uint64_t>(Ldexp(below, -e));
    const auto step = static_cast<std::uint64_t>(Ldexp(above - below, -e));
    Midpoint c;
    c.x = Natural(m);
    c.x.ShiftLeft(1);
    c.x.AddSmall(step);
    c.s = static_cast<std::size_t>(1 - e);
    c.square = c.x * c.x;
    const Extended middle = below + (above - below) / 2;
    c.squareCeiling = static_cast<std::uint64_t>(Ceil(middle * middle)) + 1;
    return c;
}

// The convergents A_n / B_n of the Mills ratio R(x) = Q(x) / phi(x) =
// 1/(x + 1/(x + 2/(x + 3/(x + ...)))), scaled to integers a_n = A_n 2^(sn), b_n = B_n 2^(sn) by
// Wallis's recurrence a_n = X a_(n-1) + (n - 1) 4^s a_(n-2), exact. Its elements are positive,
// so successive convergents lie on either side of R.
class MillsRatio {
public:
    explicit MillsRatio(const Midpoint& c)
        : m_x(c.x), m_shift(2 * c.s), m_s(c.s), m_a1(PowerOfTwo(c.s)), m_b0(1), m_b1(c.x) {}

    void Step() {
        ++m_n;
        Next(m_a0, m_a1);
        Next(m_b0, m_b1);
        m_logFactorial += std::log2(static_cast<double>(m_n - 1));
    }

    // log2 of the relative gap between the last two convergents, from A_n B_(n-1) - A_(n-1) B_n
    // = +-(n-1)!: only an estimate of when to stop, the bracket itself being exact.
    double GapBits() const {
        return m_logFactorial + static_cast<double>(m_s) * static_cast<double>(2 * m_n - 1) -
               static_cast<double>(m_a1.BitLength() - 1) -
               static_cast<double>(m_b0.BitLength() - 1);
    }

    // The lower and the upper of the last two convergents, as (a, b) pairs.
    void Bracket(const Natural*& lowA, const Natural*& lowB, const Natural*& highA,
                 const Natural*& highB) const {
        const bool lastAbove = Compare(m_a1 * m_b0, m_a0 * m_b1) > 0;
        lowA = lastAbove ? &m_a0 : &m_a1;
        lowB = lastAbove ? &m_b0 : &m_b1;
        highA = lastAbove ? &m_a1 : &m_a0;
        highB = lastAbove ? &m_b1 : &m_b0;
    }

private:
    void Next(Natural& older, Natural& newer) const {
        Natural next = newer * m_x;
        older.MultiplySmall(m_n - 1);
        older.ShiftLeft(m_shift);
        next += older;
        older = std::move(newer);
        newer = std::move(next);
    }

    Natural m_x;
    std::size_t m_shift;
    std::size_t m_s;
    std::uint64_t m_n = 1;
    double m_logFactorial = 0;  // log2((n - 1)!)
    Natural m_a0;               // a_(n-1), starting from a_0 = 0, b_0 = 1
    Natural m_a1;               // a_n, starting from a_1 = 2^s, b_1 = X
    Natural m_b0;
    Natural m_b1;
};

// The tail q = N / 10^k against Q(x) = phi(x) R(x) for a large x: q < Q exactly when
// q^2 2 pi e^(x^2) < R^2, with no cancellation, so P bits of the sides settle P bits of q against
// Q. The continued fraction needs about (P ln 2 / 2x)^2 steps, few for a large x; a first try
// at a few hundred bits, after which the series takes over.
int SideByMillsRatio(const Natural& nLow, const Natural& nHigh, std::uint64_t k,
                     const Midpoint& c) {
    const Natural tenPower = PowerOfTen(2 * k);
    const Natural lowSquare = nLow * nLow;
    const Natural highSquare = nHigh * nHigh;
    MillsRatio ratio(c);
    for (std::size_t precision = kStartBits; precision <= 2 * kStartBits; precision *= 2) {
        while (ratio.GapBits() > -static_cast<double>(precision + kGuardBits)) {
            ratio.Step();
        }
        const Interval pi = Pi(precision + kGuardBits);
        const Interval exp = ExpOfSquare(c, precision + kGuardBits);
        const std::size_t scale = 2 * (precision + kGuardBits);
        const Natural *lowA, *lowB, *highA, *highB;
        ratio.Bracket(lowA, lowB, highA, highB);
        Natural right = tenPower * (*lowA * *lowA);
        right.ShiftLeft(scale);
        Natural left = highSquare * (pi.hi * exp.hi) * (*lowB * *lowB);
        left.ShiftLeft(1);
        if (Compare(left, right) < 0) {
            return 1;  // q below R's lower end: |z| above c'
        }
        right = tenPower * (*highA * *highA);
        right.ShiftLeft(scale);
        left = lowSquare * (pi.lo * exp.lo) * (*highB * *highB);
        left.ShiftLeft(1);
        if (Compare(left, right) > 0) {
            return -1;
        }
    }
    return 0;
}

// From this x the continued fraction settles a few hundred bits in a few hundred steps, where
// the series needs some e x^2 / 2 terms of x^2 / 2 log2(e) bits more than P.
constexpr Extended kMillsRatioFrom = 10;

}  // namespace

int ExactSideOfMidpoint(const TypedParts& typed, TypedPart part, Extended below, Extended above) {
    const DecimalPart decimal = typed.ExactDigits(part);
    if (decimal.digits.empty() || decimal.exponent > 0) {
        return 0;  // no part below 1 to compare
    }
    const Midpoint c = MidpointOf(below, above);

    // The part is N / 10^k, between nLow and nHigh when digits were dropped.
    const auto k = static_cast<std::uint64_t>(static_cast<std::int64_t>(decimal.digits.size()) -
                                              decimal.exponent);
    const Natural digits = FromDigits(decimal.digits);
    Natural nLow = digits;
    Natural nHigh = digits;
    if (decimal.sticky) {
        nHigh.AddSmall(1);
    }
    const bool tail = part == TypedPart::kTail;
    if (tail && below >= kMillsRatioFrom) {
        const int side = SideByMillsRatio(nLow, nHigh, k, c);
        if (side != 0) {
            return side;
        }
    }
    if (tail) {
        // 1/2 - q: 5 x 10^(k-1) minus the digits.
        Natural half = PowerOfTen(k - 1);
        half.MultiplySmall(5);
        nLow = half;
        nLow -= digits;
        nHigh = nLow;
        if (decimal.sticky) {
            nLow -= Natural(1);
        }
    }
    Natural left = PowerOfTwo(2 * c.s + 1);
    const Natural leftLow = nLow * nLow * left;
    const Natural leftHigh = nHigh * nHigh * left;
    const Natural right = PowerOfTen(2 * k) * c.square;

    // The bits that the tail's cancellation takes: log2 of e^(x^2/2), and a margin.
    const std::size_t cancelled =
        tail ? static_cast<std::size_t>(static_cast<double>(c.squareCeiling) / 2 * kLog2E) + 16 : 0;
    const auto justified = static_cast<std::size_t>(
        static_cast<double>(decimal.digits.size()) * kBitsPerDigit + 2 * kStartBits);
    // The last try is at the justified precision itself, not the next step: beyond it the typed
    // interval is the wider.
    for (std::size_t precision = kStartBits;;
         precision = std::min(kPrecisionStep * precision, justified)) {
        const std::size_t bits = precision + cancelled;
        const Interval pi = Pi(bits);
        const Interval exp = ExpOfSquare(c, bits);
        const Interval t = SeriesT(c, bits);
        const Natural pe = pi.lo * exp.lo;
        if (Compare(leftLow * pe, right * (t.hi * t.hi)) > 0) {
            return 1;
        }
        const Natural peHigh = pi.hi * exp.hi;
        if (Compare(leftHigh * peHigh, right * (t.lo * t.lo)) < 0) {
            return -1;
        }
        if (precision >= justified) {
            return 0;
        }
    }
}

}  // namespace normq
