// The quantile solves in the lower tail and finishes with one Newton step.
//
// Upper-tail targets are solved as z(p) = -z(1 - p): for p > 0.5 the difference 1 - p is exact in
// binary floating point, and Phi near 1 has no digits left to resolve a z beyond about 9.
//
// Worst case, p at the bottom of the subnormal range: 20 Newton passes (20 evaluations each of
// NormalCdf and NormalPdf) end near z = -6.2, the bracket then takes 145 unit steps down to
// z = -151.2 and one up, and the bisection evaluates both ends and halves 40 times: 208 of
// NormalCdf and 20 of NormalPdf in SolveNewton, 230 evaluations in all with the closing Newton
// step.
#include "numeric/normal_quantile.h"

#include "numeric/normal_distribution.h"
#include "numeric/solvers.h"

namespace normq {
namespace {

constexpr Extended kTolerance = 1e-12L;

}  // namespace

Extended NormalQuantile(Extended p) {
    const bool upperTail = p > 0.5L;
    const Extended target = upperTail ? 1 - p : p;
    Extended z = 0;
    SolveNewton(z, NormalCdf, NormalPdf, target, kTolerance);
    // When Newton runs out of passes the bisection stops at a relative width of 1e-12, which leaves
    // the ninth digit undecided near a rounding boundary. One more Newton step squares that error;
    // after a converged Newton search it changes only the last bits.
    z += (target - NormalCdf(z)) / NormalPdf(z);
    return upperTail ? -z : z;
}

}  // namespace normq
