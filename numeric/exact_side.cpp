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
// the integers exact, pi and T(x) intervals in fixed point with F fractional bits and an integer
// part as wide as they need, e^(x^2) (2^33,300 at x = 152) one with F bits relative: the sides
// need F bits relatively (P and the cancelled bits), which pi's F fractional bits give (pi > 2)
// and T's give with its integer part to spare. Every rounding is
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
// In the far tail that series costs some e x^2 / 2 terms of P + 16,700 bits and more (0.9 s at
// x = 150 and P = 40,000), and a try compares the tail through the Mills ratio instead
// (SideByMillsRatio), without the cancellation, by its continued fraction carried to P bits: its
// depth grows as (P ln 2 / 2x)^2, so each try takes whichever of the two is the cheaper at its
// x and P (MillsRatioCheaper); both settle P bits, and either's undecided last try returns 0.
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

// m 2^e: a side's product held with its leading bits only. The typed part's square alone has
// twice the typed digits' bits, and each side only needs the try's precision: rounding each
// factor and product in the direction of its bound (down for a lower, up for an upper) keeps
// the true side inside, within a relative 2^(4 - width) for a product of three roundings.
struct Leading {
    Natural m;
    std::ptrdiff_t e = 0;
};

Leading LeadingBits(Natural v, std::size_t width, Rounding rounding) {
    const std::size_t length = v.BitLength();
    const std::size_t drop = length > width ? length - width : 0;
    exact::ShiftRight(v, drop, rounding);
    return {std::move(v), static_cast<std::ptrdiff_t>(drop)};
}

Leading Times(const Leading& a, const Leading& b, std::size_t width, Rounding rounding) {
    Leading product = LeadingBits(a.m * b.m, width, rounding);
    product.e += a.e + b.e;
    return product;
}

int CompareLeading(const Leading& a, const Leading& b) {
    Natural scaled = a.e >= b.e ? a.m : b.m;
    scaled.ShiftLeft(static_cast<std::size_t>(a.e >= b.e ? a.e - b.e : b.e - a.e));
    return a.e >= b.e ? Compare(scaled, b.m) : Compare(a.m, scaled);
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

// A positive real known to lie in [lo, hi] 2^exponent: e^(x^2) with a relative precision, so
// that its width follows the precision asked for and not its size (2^33,000 at x = 152).
struct ScaledInterval {
    Interval m;
    std::ptrdiff_t exponent = 0;
};

// e^(x^2) = (e^(x^2 / 2^j))^(2^j), j making the reduced argument w < 1 (RatioSeries with
// d_i = i, which gives e^w in [1, e) with `guarded` fractional bits). Each squaring doubles the
// relative error and adds that of its truncation to `guarded` bits (2^-(guarded - 1) at most),
// so after j squarings the relative error stays below 2^(j + 2 - guarded): j + 32 guard bits
// keep it under 2^-bits.
ScaledInterval ExpOfSquareRelative(const Midpoint& c, std::size_t bits) {
    const std::size_t squareBits = c.square.BitLength();
    const std::size_t j = squareBits > 2 * c.s ? squareBits - 2 * c.s : 0;
    const std::size_t guarded = bits + j + kGuardBits;
    ScaledInterval e{RatioSeries(c.square, 2 * c.s + j, false, guarded),
                     -static_cast<std::ptrdiff_t>(guarded)};
    for (std::size_t i = 0; i < j; ++i) {
        e.m.lo = e.m.lo * e.m.lo;
        e.m.hi = e.m.hi * e.m.hi;
        e.exponent *= 2;
        const std::size_t length = e.m.hi.BitLength();
        if (length > guarded) {
            ToFewerBits(e.m, length - guarded);
            e.exponent += static_cast<std::ptrdiff_t>(length - guarded);
        }
    }
    return e;
}

// The Mills ratio R(x) = Q(x) / phi(x) = 1 / u_0 by its continued fraction, evaluated backward:
//
//   u_k = x + (k + 1) / u_(k+1),  all u_k > x (every element positive),
//
// from a truncation at depth n where u_n lies in [x, x + (n + 1) / x] (u_(n+1) > x). u_k falls
// as u_(k+1) rises, so a lower bound of u_k comes from an upper bound of u_(k+1) and the other
// way round. Each bound is a pair (a, b) of naturals, the bound being a / b: from an upper pair
// (a, b) of u_(k+1), u_k >= x + (k+1) b / a >= (floor(X a / 2^s) + (k+1) b) / a, and from a
// lower pair the same with the ceiling is an upper bound of u_k. Truncating a pair to fewer bits
// (a down and b up for a lower bound, the reverse for an upper) keeps it a bound, so the true u_0
// lies between the two pairs' quotients whatever the precision; the precision only makes them
// tight.
//
// Tightness: a relative change e of u_(k+1) moves u_k by (k+1) / (u_(k+1) u_k) e relatively, so
// u_0 feels a change at depth k times the product g_k of those factors up to k. With u_k near
// the root of u^2 = x u + (k + 1) (u_k varies slowly with k), log2 g_k is summed in doubles:
// the depth n is where g_n falls below 2^-(bits + 32) (the truncation's own relative width
// (n + 1) / x^2 is below 2^32), and depth k is held with bits + 64 + log2 g_k bits, every level
// then adding at most 2^-(bits + 62) to u_0's relative width. A step gains only log2 u_k >=
// log2 x bits (a_k is near u_k a_(k+1)), and near the top g_k falls faster than that (1 / x^2 a
// level at first), so each depth also keeps its upper neighbour's width less log2 x: bits held
// below are what the levels above need. These estimates only size the work: the width reached
// is checked exactly, and the depth doubled while it falls short.
struct MillsPlan {
    std::vector<std::size_t> widths;  // the bits held at depths 0 .. n - 1
};

// The widths of depths 0, 1, ... to the planned depth, each passed to `visit` until it returns
// false.
template <class Visit>
void ForEachMillsWidth(double x, std::size_t bits, Visit visit) {
    const double target = -static_cast<double>(bits) - 32;
    const auto root = [x](double k) { return (x + std::sqrt(x * x + 4 * (k + 1))) / 2; };
    const double growth = std::floor(std::log2(x));
    double log2g = 0;
    double width = 0;
    for (double k = 0; log2g > target; ++k) {
        width =
            std::max({128.0, static_cast<double>(bits) + 64 + std::ceil(log2g), width - growth});
        if (!visit(static_cast<std::size_t>(width))) {
            return;
        }
        log2g += std::log2((k + 1) / (root(k + 1) * root(k)));
    }
}

MillsPlan PlanMillsRatio(double x, std::size_t bits, double depthFactor) {
    MillsPlan plan;
    ForEachMillsWidth(x, bits, [&plan](std::size_t width) {
        plan.widths.push_back(width);
        return true;
    });
    const auto depth =
        static_cast<std::size_t>(static_cast<double>(plan.widths.size()) * depthFactor) + 16;
    plan.widths.resize(depth, 128);
    return plan;
}

// A bound a / b of u_k, lower or upper.
struct Pair {
    Natural a;
    Natural b;
};

// From a bound of u_(k+1) to the opposite bound of u_k (`lower` names the one made), held with
// at most width + 64 bits in b.
void MillsStep(Pair& pair, const Natural& x, std::size_t s, std::uint64_t kPlusOne, bool lower,
               std::size_t width) {
    const Rounding down = lower ? Rounding::kDown : Rounding::kUp;
    const Rounding up = lower ? Rounding::kUp : Rounding::kDown;
    Natural next = x * pair.a;
    exact::ShiftRight(next, s, down);
    next.AddMultiple(pair.b, kPlusOne);
    pair.b = std::move(pair.a);
    pair.a = std::move(next);
    // Whole limbs only, so that the shift is a move: b keeps at least `width` bits, so b > 0.
    const std::size_t length = pair.b.BitLength();
    if (length > width + 64) {
        const std::size_t drop = (length - width) / 64 * 64;
        exact::ShiftRight(pair.a, drop, down);
        exact::ShiftRight(pair.b, drop, up);
    }
}

// u_0's lower and upper pairs from the plan's depth.
void MillsRatioBounds(const Midpoint& c, const MillsPlan& plan, Pair& lower, Pair& upper) {
    const std::size_t n = plan.widths.size();
    // u_n in [x, x + (n + 1) / x] = [X / 2^s, (X^2 + (n + 1) 4^s) / (X 2^s)].
    lower = {c.x, PowerOfTwo(c.s)};
    upper.a = PowerOfTwo(2 * c.s);
    upper.a.MultiplySmall(n + 1);
    upper.a += c.square;
    upper.b = c.x;
    upper.b.ShiftLeft(c.s);
    for (std::size_t k = n; k-- > 0;) {
        // The lower pair of u_(k+1) makes the upper of u_k, and the upper the lower.
        MillsStep(lower, c.x, c.s, k + 1, false, plan.widths[k]);
        MillsStep(upper, c.x, c.s, k + 1, true, plan.widths[k]);
        std::swap(lower, upper);
    }
}

// Whether hi / 2^bits <= (high - low) / low, for the pairs' quotients low = la / lb <= high =
// ha / hb: (ha lb - la hb) 2^bits <= la hb, exact.
bool WithinRelative(const Pair& low, const Pair& high, std::size_t bits) {
    Natural gap = high.a * low.b;
    const Natural base = low.a * high.b;
    gap -= base;
    gap.ShiftLeft(bits);
    return Compare(gap, base) <= 0;
}

// The tail q = N / 10^k against Q(x) = phi(x) R(x) = e^(-x^2/2) / (sqrt(2 pi) u_0):
//
//   q < Q  <=>  N^2 2 pi e^(x^2) u_0^2 < 10^(2k),
//
// no cancellation, so `bits` bits of each side settle `bits` bits of q against Q. With pi in
// [pi_lo, pi_hi] / 2^B and e^(x^2) in [e_lo, e_hi] 2^E, the upper ends on the left below the
// right decide q < Q (+1: |z| above c'), the lower ends above it decide -1. 0 when undecided
// with u_0 known to `bits` bits: the intervals of the sides overlap by more than the
// computation's width.
int SideByMillsRatio(const Natural& lowSquare, const Natural& highSquare, const Natural& tenPower,
                     const Midpoint& c, double x, std::size_t bits) {
    const std::size_t guarded = bits + kGuardBits;
    const Interval pi = Pi(guarded);
    const ScaledInterval exp = ExpOfSquareRelative(c, guarded);
    Pair lower;
    Pair upper;
    // A few doublings at most: past them the bounds still hold, only perhaps too wide to decide.
    for (double factor = 1.05;; factor *= 2) {
        MillsRatioBounds(c, PlanMillsRatio(x, guarded, factor), lower, upper);
        if (WithinRelative(lower, upper, guarded) || factor > 16) {
            break;
        }
    }
    // The left side carries 2^(E - B + 1); `left` is the direction of its rounding, the right
    // side's the other.
    const std::size_t width = guarded + kGuardBits;
    const auto side = [&](const Natural& square, const Natural& p, const Natural& e, const Pair& u,
                          Rounding left) {
        const Rounding right = left == Rounding::kUp ? Rounding::kDown : Rounding::kUp;
        Leading leftSide = Times(
            Times(LeadingBits(square, width, left), LeadingBits(p * e, width, left), width, left),
            LeadingBits(u.a * u.a, width, left), width, left);
        leftSide.e += exp.exponent - static_cast<std::ptrdiff_t>(guarded) + 1;
        return CompareLeading(leftSide, Times(LeadingBits(tenPower, width, right),
                                              LeadingBits(u.b * u.b, width, right), width, right));
    };
    if (side(highSquare, pi.hi, exp.m.hi, upper, Rounding::kUp) < 0) {
        return 1;
    }
    if (side(lowSquare, pi.lo, exp.m.lo, lower, Rounding::kDown) > 0) {
        return -1;
    }
    return 0;
}

// Which way a try at `bits` goes in the tail: the continued fraction's steps against the series'
// terms, each weighed by the bits it works on: the sum of the planned widths against the
// series' e x^2 / 2 terms over its width, bits plus T's integer part and e^(x^2)'s (2.16 x^2
// bits). The weights (1.35 a bit of a step, 5 of a term) are measured: on 12,050-digit tails
// both cost about 0.15 s at x = 60, the fraction 0.29 s against 0.11 s at x = 40 and 0.11 s
// against 0.23 s at x = 80. Only the time depends on them.
bool MillsRatioCheaper(double x, std::size_t bits) {
    const double seriesWork = 5.0 * 2.718 * x * x / 2 * (static_cast<double>(bits) + 2.16 * x * x);
    double fractionWork = 0;
    bool cheaper = true;
    // PlanMillsRatio's depth and widths, given up as soon as they cost more than the series.
    ForEachMillsWidth(x, bits + kGuardBits, [&](std::size_t width) {
        fractionWork += 1.35 * static_cast<double>(width);
        cheaper = fractionWork <= seriesWork;
        return cheaper;
    });
    return cheaper;
}

// Below this x the continued fraction converges too slowly to be worth weighing.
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
    // The continued fraction's sides, the tail q = N / 10^k itself: N^2 and 10^(2k).
    const Natural fractionLow = nLow * nLow;
    const Natural fractionHigh = nHigh * nHigh;
    const Natural tenPower = PowerOfTen(2 * k);
    const double x = std::exp2(c.x.Log2() - static_cast<double>(c.s));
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
    const Natural right = tenPower * c.square;

    // The bits that the tail's cancellation takes: log2 of e^(x^2/2), and a margin.
    const std::size_t cancelled =
        tail ? static_cast<std::size_t>(static_cast<double>(c.squareCeiling) / 2 * kLog2E) + 16 : 0;
    const auto justified = static_cast<std::size_t>(
        static_cast<double>(decimal.digits.size()) * kBitsPerDigit + 2 * kStartBits);
    // The last try is at the justified precision itself, not the next step: beyond it the typed
    // interval is the wider.
    for (std::size_t precision = kStartBits;;
         precision = std::min(kPrecisionStep * precision, justified)) {
        if (tail && below >= kMillsRatioFrom && MillsRatioCheaper(x, precision)) {
            const int side = SideByMillsRatio(fractionLow, fractionHigh, tenPower, c, x, precision);
            if (side != 0 || precision >= justified) {
                return side;
            }
            continue;
        }
        const std::size_t bits = precision + cancelled;
        const Interval pi = Pi(bits);
        const ScaledInterval exp = ExpOfSquareRelative(c, bits);
        const Interval t = SeriesT(c, bits);
        // Each side to its leading bits (Leading), rounded toward the bound it makes; e^(x^2)'s
        // 2^E against the 2^-F of the fixed point that it replaces.
        const std::size_t width = bits + kGuardBits;
        const std::ptrdiff_t expShift = exp.exponent + static_cast<std::ptrdiff_t>(bits);
        const auto product = [width](const Natural& a, const Natural& b, const Natural& c,
                                     std::ptrdiff_t cShift, Rounding rounding) {
            Leading last = LeadingBits(c, width, rounding);
            last.e += cShift;
            return Times(LeadingBits(a, width, rounding),
                         Times(LeadingBits(b, width, rounding), last, width, rounding), width,
                         rounding);
        };
        if (CompareLeading(product(leftLow, pi.lo, exp.m.lo, expShift, Rounding::kDown),
                           product(right, t.hi, t.hi, 0, Rounding::kUp)) > 0) {
            return 1;
        }
        if (CompareLeading(product(leftHigh, pi.hi, exp.m.hi, expShift, Rounding::kUp),
                           product(right, t.lo, t.lo, 0, Rounding::kDown)) < 0) {
            return -1;
        }
        if (precision >= justified) {
            return 0;
        }
    }
}

}  // namespace normq
