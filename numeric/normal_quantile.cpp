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
#include "numeric/normal_quantile.h"

#include <cmath>

#include "numeric/normal_distribution.h"
#include "numeric/solvers.h"

namespace normq {
namespace {

constexpr Extended kTolerance = 1e-12L;
constexpr Extended kCentre = 0.25L;

// Solves F(z) = target from 0 and closes with one more Newton step: when Newton runs out of
// passes the bisection stops at a relative width of 1e-12, which leaves the ninth digit
// undecided near a rounding boundary. One more step squares that error; after a converged Newton
// search it changes only the last bits.
Extended Solve(RealFunction f, RealFunction df, Extended target, FrontEnd& frontEnd) {
    Extended z = 0;
    SolveNewton(z, f, df, target, kTolerance, frontEnd);
    return z + (target - f(z)) / df(z);
}

}  // namespace

Extended NormalQuantile(const SplitProbability& p, FrontEnd& frontEnd, const NormalFunctions& f) {
    if (p.offset < kCentre) {
        const Extended z = Solve(f.signedArea, f.pdf, p.offset, frontEnd);
        return p.aboveHalf || z == 0 ? z : -z;  // p = 1/2 gives +0
    }
    const Extended z = Solve(f.cdf, f.pdf, p.tail, frontEnd);
    return p.aboveHalf ? -z : z;
}

Extended NormalQuantile(Extended p, FrontEnd& frontEnd) {
    // For p >= 1/4 both differences are exact in binary floating point (Sterbenz); below, the
    // offset is rounded once and only the tail, p itself, is used.
    const bool aboveHalf = p > 0.5L;
    return NormalQuantile({aboveHalf ? 1 - p : p, std::fabs(p - 0.5L), aboveHalf}, frontEnd);
}

}  // namespace normq
