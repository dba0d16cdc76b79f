// The quantile solves, with the solver's Newton method from 0, the equation whose right-hand side
// carries the digits, then takes one more Newton step.
//
// Near the centre, |p - 1/2| < 1/4, it solves sign(z) A(|z|) = |p - 1/2| for the area A from 0
// to |z|: there the area is known to full relative precision while p itself, near 1/2, has lost
// the offset's low digits. The switch sits at 1/4 (|z| about 0.674), where the tail and the
// offset are equal, so neither side of it loses more than a bit to the other.
// In the tails it solves Phi(z) = q with q = min(p, 1 - p) and negates for p > 1/2: Phi near 1
// has no digits left to resolve a z beyond about 9, while the lower tail keeps them down to the
// subnormals.
//
// Worst case, q at the bottom of the subnormal range: 20 Newton passes (20 evaluations each of
// NormalCdf and NormalPdf) end near z = -6.2, the bracket then takes 145 unit steps down to
// z = -151.2 and one up, and the bisection evaluates both ends and halves 40 times: 208 of
// NormalCdf and 20 of NormalPdf in SolveNewton, 230 evaluations in all with the closing Newton
// step.
//
// The chain of error bounds as a whole is in docs/accuracy.md; this is the fast path's link.
// The error of the z returned, in units in the last place of z (the figures the decision at a
// cut relies on, calc_command.cpp). The closing step z1 = z0 + (t - F(z0)) / F'(z0) starts within
// a few ulp of the root z* (within 1e-12 |z| after a bisection), so with F's absolute error dF
// at z0 and the target t rounded once by the conversion (half an ulp of t):
//     |z1 - z*| <= (dF + ulp(t)/2) / phi(z*) + ulp(z1)/2 + z*^3 (1e-12)^2 / 2,
// the terms being F's error carried through the step, the sum's rounding, and Newton's quadratic
// term (F''/F' = -z). t - F(z0) is exact (Sterbenz); the division and F' cost a rounding of a
// correction of a few ulp, below 2^-60 ulp. With u = 2^-64 and ulp(x) in (u x, 2u x], F's error
// is the area's proven bound for |z| <= 1, 11.04 u relative (normal_distribution.cpp), which
// tools/area_error_bound.py carries into z piece by piece as below, and beyond 1 the relative
// errors that normal_distribution.cpp states for Q:
//   near 1/2 and the centre, |z| < 0.6745, F = A, the offset rounded by at most u A: with rho the
//     area's bound on the piece, (rho + 1) u A / (phi u z), and A / (z phi) = e^(3 z^2 / 8) S
//     <= 1.17: at most 12.44 (near 0.674; 8.41 for |z| <= 0.001), hence 13.0 ulp (9.0 near
//     1/2) with the step's half ulp;
//   0.6745 <= |z| < 1, F = 1/2 - A, exact (Sterbenz), q in [1/8, 1/4) rounded by at most 2^-67:
//     (rho u A + 2^-67) / (phi(z) ulp(z)) with ulp(z) = u: at most 16.09 (near 1, A = 0.341,
//     phi = 0.242), hence 16.6 ulp;
//   1 <= |z| < 2.5, F = Q: 2 (1.9 + 0.5) R(z)/z + 0.5 with R = Q/phi, R(z)/z <= 0.66: 3.7 ulp;
//   2.5 <= |z| < 6.8: 2 (2.9 + 0.5) * 0.137 + 0.5 < 1.5 ulp;
//   6.8 <= |z| < 40 (bisection from about 7): 2 (3.3 + 0.5) / 46 + 0.5 + 0.01 < 0.7 ulp;
//   40 <= |z| <= 150.66 (the last normal tail): 2 (3.3 + 0.5) / 1600 + 0.5 + 0.12 < 0.7 ulp.
// A subnormal tail, q < 2^-16382 (150.66 < |z| < 150.96), leaves F and t with a few bits at most,
// and the solve above z within about 2^-15 relative (0.005 at the smallest subnormal).
// DeepTail closes it with Newton's method on log Q(x) = log t, x = |z|, from the tail held scaled
// (its 64 + 58 bits) and Q, phi and R = Q / phi at 128 bits (cut_decision.h's wide::):
//     x' = x - R(x) log(t / Q(x)).
// g(x) = log Q(x) - log t has g' = -1/R, near -x, and g'' = (x R - 1) / R^2, near -1, so a step
// leaves e^2 / (2x) of an error e: 0.005 becomes 8e-8, then 2e-17. It stops after the step
// whose correction is below 2^-38 |z| (below 2^-30.7): the error left is at most (2^-30.7)^2 / 300,
// below 2^-69, while ulp(z) = 2^-56 there. The step's own error: t / Q within 2^-98.9 relative
// (t 2^-120, Q 2^-99, the quotient 2^-124), log1p's and the product's roundings of a correction
// below 2^-30.7, all times R < 1/150: below 2^-100 absolute. With the rounding of z + step,
//   150.66 < |z| < 150.96: 0.5 + 2^-13 + 2^-44 < 0.51 ulp.
// Each is below 16.6 ulp, which with the correctly rounded z's own half ulp stays well within the
// 27.6 ulp that the check at a cut catches (calc_command.cpp).
// tests/numeric/fast_path_bound_test.cpp samples each branch, its worst stretch most, against
// mpmath and holds it to these figures. Where z lies on the subnormals' spacing (|p - 1/2| <
// 2^-16383) the command takes z from TinyQuantile instead.
#include "numeric/normal_quantile.h"

#include <cmath>

#include "arithmetic/double_extended.h"
#include "numeric/cut_decision.h"
#include "numeric/extended_exp.h"
#include "numeric/normal_distribution.h"
#include "numeric/solvers.h"

namespace normq {
namespace {

constexpr Extended kTolerance = 0x8.cbccc096f5088ccp-43_x;  // 1e-12
constexpr Extended kCentre = 0.25_x;

// Solves F(z) = target from 0 and closes with one more Newton step: when Newton runs out of
// passes the bisection stops at a relative width of 1e-12, which leaves the ninth digit
// undecided near a rounding boundary. One more step squares that error; after a converged Newton
// search it changes only the last bits.
Extended Solve(RealFunction f, RealFunction df, Extended target, FrontEnd& frontEnd) {
    Extended z = 0;
    SolveNewton(z, f, df, target, kTolerance, frontEnd);
    return z + (target - f(z)) / df(z);
}

constexpr Extended kSmallestNormal = 0x1p-16382_x;
// DeepTail's passes: from 0.005 off, three reach the stop; the cap only bounds a failed search.
constexpr int kDeepPasses = 8;
constexpr Extended kDeepConverged = 0x1p-38_x;

// The lower-tail z < -150.66 for the tail t held scaled, from z within a few parts in 10^5:
// Newton's method on log Q(-z) = log t (the derivation above).
Extended DeepTail(Extended z, const ScaledPart& t) {
    using namespace double_extended;
    const DoubleExtended typed = FastTwoSum(t.high, t.low);
    for (int pass = 0; pass < kDeepPasses; ++pass) {
        const DoubleExtended x = {-z, 0};
        const DoubleExtended ratio = wide::MillsRatio(x);
        const wide::Scaled density = wide::Density(x);
        const DoubleExtended q = Multiply(ratio, density.m);
        // t / Q, both scaled: their exponents differ by a few units, as t / Q is near 1.
        const DoubleExtended quotient = Divide(typed, q);
        const int e = t.exponent - density.exponent;
        const Extended excess = (Ldexp(quotient.hi, e) - 1) + Ldexp(quotient.lo, e);  // t / Q - 1
        const Extended step = ratio.hi * ExtendedLog1p(excess);
        z += step;
        if (Abs(step) <= kDeepConverged * Abs(z)) {
            break;
        }
    }
    return z;
}

}  // namespace

Extended NormalQuantile(const SplitProbability& p, FrontEnd& frontEnd, const NormalFunctions& f) {
    if (p.offset < kCentre) {
        const Extended z = Solve(f.signedArea, f.pdf, p.offset, frontEnd);
        return p.aboveHalf || z == 0 ? z : -z;  // p = 1/2 gives +0
    }
    Extended z = Solve(f.cdf, f.pdf, p.tail, frontEnd);
    if (const ScaledPart t = p.Tail(); p.tail < kSmallestNormal && t.exponent != 0) {
        z = DeepTail(z, t);
    }
    return p.aboveHalf ? -z : z;
}

Extended NormalQuantile(Extended p, FrontEnd& frontEnd) {
    // For p >= 1/4 both differences are exact in binary floating point (Sterbenz); below, the
    // offset is rounded once and only the tail, p itself, is used, scaled where it is subnormal.
    const bool aboveHalf = p > 0.5_x;
    SplitProbability split;
    split.tail = aboveHalf ? 1 - p : p;
    split.offset = Abs(p - 0.5_x);
    split.aboveHalf = aboveHalf;
    if (split.tail < kDeepPart) {
        split.deep = Ldexp(split.tail, -kDeepExponent);
    }
    return NormalQuantile(split, frontEnd);
}

}  // namespace normq
