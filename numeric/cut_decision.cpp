// The decision at a rounding cut, and the normal functions at 128 bits that it needs.
//
// The fast path (NormalQuantile) gives z within a few ulp; the shown digits are those of the
// exact z rounded once to extended, so they can differ from the fast path's only where a cut c,
// between two shown ninth digits, lies within that distance. There the command finds the
// adjacent extended values below < c < above and asks which side of their midpoint c' the exact
// z lies on. Phi increases, so that is the side of the typed quantity against Phi at c': the
// offset d = |p - 1/2| against the area A(c') near the centre, the tail q = min(p, 1 - p)
// against Q(c') elsewhere, the same parts the fast path solved with.
//
// Where this link sits in the chain of bounds: docs/accuracy.md.
//
// Both are evaluated in double-extended arithmetic (double_extended.h: each operation within
// 2^-124 relative, called "one rounding" below), with these bounds:
//
// GaussianFactor, e^(-y) for y = x^2/2 <= 11552: y = x * x costs one rounding, so its absolute
// error is below 11552 * 2^-124 < 2^-110.5, which is the relative error it brings to e^(-y).
// k = round(-y / ln 2) and r = -y - k ln 2 with ln 2 = L1 + L2 + L3 (40, 40 and 64 bits, the
// remainder below 2^-145): k L1 and k L2 are exact for |k| < 2^15, -y.hi - k L1 is exact by
// Sterbenz, the three additions cost 3 roundings of |r| <= 0.35 and k * 2^-145 < 2^-130: r is
// within 2^-124 absolute. s = r / 256 is exact, |s| <= 0.00136; e^s by Horner to s^11 / 11!
// (the rest is below 2^-143), 33 roundings of quantities near 1 with factors below 1: 2^-118.9.
// Eight squarings double the relative error and add one rounding each: 256 * 2^-118.9 +
// 255 * 2^-124 < 2^-110.8. In all below 2^-110.5 + 2^-124 + 2^-110.8 < 2^-109.6; the header
// states 2^-107.
//
// CentralArea, A(x) = phi(x) S(x) with S = sum of x^(2n+1) / (2n+1)!! (all terms positive), for
// x < 3: term n carries 2n roundings, a sum of positives loses at most one per addition, and the
// sum stops after n >= 8 once a term is below 2^-121 of it, when the ratio of terms
// x^2 / (2n + 3) <= 9/19 < 1/2 bounds the rest by twice that term: 2^-120. At most 60 terms
// (x^2 = 9: the 60th is below 2^-130 of S), so S is within 180 * 2^-124 + 2^-120 < 2^-115.9;
// times the factor (2^-109.6), the constant 1/sqrt(2 pi) (2^-128) and two roundings: 2^-109.5.
//
// UpperTail: for x < 3, Q = 1/2 - A with A <= 0.4987 and Q >= 0.00134: 0.4987 / 0.00134 *
// 2^-109.5 + 2^-124 < 2^-100.9. For x >= 3, Q = phi(x) R(x) with the Mills ratio as a continued
// fraction R = 1/(x + 1/(x + 2/(x + 3/(x + ...)))), whose numerators and denominators (Wallis's
// recurrence, all terms positive) carry at most 4 roundings a step: after n <= 512 steps each is
// within 2048 * 2^-124 = 2^-113, their quotient 2^-111.9. Its partial numerators are positive, so
// successive convergents lie on either side of R: stopping once two differ by less than 2^-113
// relative bounds the truncation by that (196 steps at x = 3, 17 at 150). Q's error: 2^-109.6 +
// 2^-111.9 + 2^-113 + 3 roundings < 2^-109.
//
// The typed parts are exact within 2^-120 relative with their low parts: below 2^-16000, where
// the low part would meet the subnormal grid, the conversion gives them scaled by 2^16384
// (SplitProbability::Tail and Offset), and the comparison scales the typed part and Q(c') or
// A(c') to the same power of two, exactly. Only parts built by hand without that scale carry
// an absolute error of up to 2^-16446 instead. The decision compares with a margin of 2^-96
// relative, plus 2^-16445 absolute for such an unscaled part, more than the sum of all the
// bounds above; a difference within the margin is left undecided (0), which for the 128-bit figures
// means the exact z within about 2^-32 ulp of c'.
#include "numeric/cut_decision.h"

#include <cmath>

namespace normq {
namespace {

using namespace double_extended;

constexpr Extended kInvLn2 = 0xb8aa3b295c17f0bcp-63_x;
constexpr Extended kLn2Parts[3] = {0xb17217f7d1000000p-64_x, 0xcf79abc9e3000000p-104_x,
                                   0xb39803f2f6af40f3p-144_x};
constexpr DoubleExtended kInvSqrtTwoPi = {0xcc42299ea1b28468p-65_x, 0xfcb3c500bab8e2ffp-130_x};
constexpr DoubleExtended kSqrtTwoPi = {0xa06c98ffb1382cb3p-62_x, -0x835be0518dd311d0p-127_x};

constexpr int kExpReduction = 8;  // e^r = (e^(r / 2^8))^(2^8)
constexpr int kExpTerms = 11;
constexpr Extended kContinuedFractionFrom = 3;
constexpr int kMaxContinuedFractionSteps = 512;
constexpr Extended kContinuedFractionStop = 0x1p-113_x;
constexpr Extended kSeriesStop = 0x1p-121_x;
constexpr int kMinSeriesTerms = 8;
// Keeps Wallis's numerators and denominators inside the exponent range (x^n n! grows fast).
constexpr Extended kRescaleAbove = 0x1p4000_x;
constexpr int kRescaleBy = -4000;
constexpr Extended kDecisionMargin = 0x1p-96_x;
constexpr int kMinSubnormalExponent = -16445;
// Twice TinyQuantile's bound on n's error, 2^-55 of a step.
constexpr Extended kTinyUndecided = 0x1p-54_x;

DoubleExtended Scale(DoubleExtended x, int e) { return {Ldexp(x.hi, e), Ldexp(x.lo, e)}; }

DoubleExtended Exact(Extended x) { return {x, 0}; }

// e^(-y) for 0 <= y <= 11552.
wide::Scaled ExpOfMinus(DoubleExtended y) {
    const Extended kReal = Floor(-y.hi * kInvLn2 + 0.5_x);
    DoubleExtended r = TwoSum(-y.hi - kReal * kLn2Parts[0], -y.lo);
    r = Add(r, Exact(-kReal * kLn2Parts[1]));
    r = Subtract(r, TwoProduct(kReal, kLn2Parts[2]));
    const DoubleExtended s = Scale(r, -kExpReduction);
    DoubleExtended e = Exact(1);
    for (int n = kExpTerms; n >= 1; --n) {
        e = Add(Exact(1), Divide(Multiply(s, e), Exact(n)));
    }
    for (int i = 0; i < kExpReduction; ++i) {
        e = Multiply(e, e);
    }
    return {e, static_cast<int>(kReal)};
}

}  // namespace

namespace wide {

Scaled GaussianFactor(DoubleExtended x) { return ExpOfMinus(Scale(Multiply(x, x), -1)); }

DoubleExtended CentralArea(DoubleExtended x) {
    const DoubleExtended square = Multiply(x, x);
    DoubleExtended term = x;
    DoubleExtended sum = x;
    for (int n = 1;; ++n) {
        term = Divide(Multiply(term, square), Exact(2 * n + 1));
        sum = Add(sum, term);
        if (n >= kMinSeriesTerms && term.hi < sum.hi * kSeriesStop) {
            break;
        }
    }
    const Scaled factor = GaussianFactor(x);
    return Scale(Multiply(Multiply(sum, factor.m), kInvSqrtTwoPi), factor.exponent);
}

Scaled Density(const DoubleExtended& x) {
    const Scaled factor = GaussianFactor(x);
    return {Multiply(factor.m, kInvSqrtTwoPi), factor.exponent};
}

DoubleExtended MillsRatio(DoubleExtended x) {
    // Convergents A_n / B_n: A_-1 = 1, A_0 = 0, B_-1 = 0, B_0 = 1; a_1 = 1, a_n = n - 1.
    DoubleExtended a0 = Exact(1), a1 = Exact(0), b0 = Exact(0), b1 = Exact(1);
    DoubleExtended ratio = Exact(0);
    for (int n = 1; n <= kMaxContinuedFractionSteps; ++n) {
        const Extended partial = n == 1 ? 1 : n - 1;
        const DoubleExtended a2 = Add(Multiply(x, a1), MultiplyByExtended(a0, partial));
        const DoubleExtended b2 = Add(Multiply(x, b1), MultiplyByExtended(b0, partial));
        a0 = a1, a1 = a2, b0 = b1, b1 = b2;
        if (b1.hi > kRescaleAbove) {
            a0 = Scale(a0, kRescaleBy), a1 = Scale(a1, kRescaleBy);
            b0 = Scale(b0, kRescaleBy), b1 = Scale(b1, kRescaleBy);
        }
        const DoubleExtended next = Divide(a1, b1);
        const DoubleExtended change = Subtract(next, ratio);
        ratio = next;
        if (n > 1 && Abs(change.hi) < ratio.hi * kContinuedFractionStop) {
            break;
        }
    }
    return ratio;
}

Scaled UpperTail(DoubleExtended x) {
    if (x.hi < kContinuedFractionFrom) {
        return {Subtract(Exact(0.5_x), CentralArea(x)), 0};
    }
    const Scaled density = Density(x);
    return {Multiply(MillsRatio(x), density.m), density.exponent};
}

}  // namespace wide

namespace {

// +1 when the typed part > reference x 2^referenceExponent beyond the margin, -1 when below it,
// 0 within. A part that the conversion held only to the subnormal grid adds 2^-16445 to it.
int Compare(const ScaledPart& part, DoubleExtended reference, int referenceExponent) {
    const int e = part.exponent - referenceExponent;
    const DoubleExtended typed = FastTwoSum(Ldexp(part.high, e), Ldexp(part.low, e));
    const DoubleExtended difference = Subtract(typed, reference);
    const Extended grid =
        part.exponent == 0 ? Ldexp(1.0_x, kMinSubnormalExponent - referenceExponent) : 0;
    const Extended margin = Abs(reference.hi) * kDecisionMargin + grid;
    if (difference.hi > margin) {
        return 1;
    }
    return difference.hi < -margin ? -1 : 0;
}

}  // namespace

int SideOfMidpoint(const SplitProbability& p, Extended below, Extended above) {
    // The midpoint, held exactly: scaled up by 2^e where half an ulp would underflow.
    const int e = below < 0x1p-64_x ? -Ilogb(below) : 0;
    const Extended scaledBelow = Ldexp(below, e);
    const DoubleExtended x = {scaledBelow, (Ldexp(above, e) - scaledBelow) / 2};
    if (p.offset < 0.25_x) {
        if (x.hi >= kContinuedFractionFrom) {
            return 0;
        }
        // Below 2^-64, A(x) = x / sqrt(2 pi) (1 - x^2/6 + ...) to 2^-130.
        const DoubleExtended area = e != 0 ? Multiply(x, kInvSqrtTwoPi) : wide::CentralArea(x);
        return Compare(p.Offset(), area, -e);
    }
    if (e != 0 || x.hi < 0.5_x) {
        return 0;
    }
    const wide::Scaled tail = wide::UpperTail(x);
    // A tail above Q(c') puts |z| below c'.
    return -Compare(p.Tail(), tail.m, tail.exponent);
}

Extended TinyQuantile(const SplitProbability& p, Extended& below, Extended& above) {
    // z in units of the smallest subnormal, n = sqrt(2 pi) d 2^16445 < 2^64, rounded to an
    // integer: n.hi - floor(n.hi) is exact and a multiple of ulp(n.hi), which n.lo cannot
    // outweigh except at exactly one half; n + 1 <= 2^64 is still exact. d comes scaled, within
    // 2^-120 relative, and the product adds 2^-124: n is within 2^-55 of the exact one, so within
    // 2^-54 of a step's midpoint the side is left to the exact decision.
    const ScaledPart offset = p.Offset();
    const int e = offset.exponent - kMinSubnormalExponent;
    const DoubleExtended d = FastTwoSum(Ldexp(offset.high, e), Ldexp(offset.low, e));
    const DoubleExtended n = Multiply(d, kSqrtTwoPi);
    Extended whole = Floor(n.hi);
    const Extended fraction = n.hi - whole;
    const bool up =
        fraction > 0.5_x ||
        (fraction == 0.5_x && (n.lo > 0 || (n.lo == 0 && Floor(whole / 2) * 2 != whole)));
    below = 0;
    above = 0;
    if (Abs(Add(Exact(fraction - 0.5_x), Exact(n.lo)).hi) <= kTinyUndecided) {
        below = Ldexp(whole, kMinSubnormalExponent);
        above = Ldexp(whole + 1, kMinSubnormalExponent);
    }
    if (up) {
        whole += 1;
    }
    const Extended z = Ldexp(whole, kMinSubnormalExponent);
    return p.aboveHalf ? z : -z;
}

}  // namespace normq
