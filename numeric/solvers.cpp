#include "numeric/solvers.h"

#include <cmath>

namespace normq {
namespace {

constexpr int kNewtonPasses = 20;
// Both solvers stop when the values involved are all but zero, where a relative test cannot hold.
constexpr Extended kAbsoluteFloor = 0xb.424dc35095cd80fp-50_x;  // 1e-14

}  // namespace

void SolveNewton(Extended& estimate, RealFunction f, RealFunction df, Extended target,
                 Extended tolerance, FrontEnd& frontEnd) {
    for (int pass = 1; pass <= kNewtonPasses; ++pass) {
        const Extended x0 = estimate;
        const Extended residual = target - f(x0);  // F before dF
        estimate = x0 + residual / df(x0);
        if (Abs(estimate - x0) < tolerance * (Abs(x0) + Abs(estimate))) {
            return;
        }
        if (Abs(estimate) + Abs(x0) < kAbsoluteFloor) {
            return;
        }
    }
    // Each bound takes at least one unit step and stops at the first point past the target, so
    // the bracket is valid whenever F increases and crosses the target.
    Extended lower = estimate;
    do {
        lower -= 1;
    } while (target <= f(lower));
    Extended upper = estimate;
    do {
        upper += 1;
    } while (target >= f(upper));
    SolveBisection(f, estimate, 1, target, lower, upper, tolerance, frontEnd);
}

void SolveBisection(RealFunction f, Extended& result, Extended direction, Extended target,
                    Extended lower, Extended upper, Extended tolerance, FrontEnd& frontEnd) {
    if ((f(lower) - target) * (f(upper) - target) > 0) {
        frontEnd.ShowMessage(kBadBracketMessage);
        frontEnd.RequestTermination();
    }
    // The request above takes effect after the caller's command; the search runs all the same.
    for (;;) {
        const Extended middle = (lower + upper) * 0.5_x;
        // A midpoint where F equals the target exactly moves the lower end.
        if (direction * (f(middle) - target) > 0) {
            upper = middle;
        } else {
            lower = middle;
        }
        // The relative test weighs the upper end alone.
        if (Abs(upper) * tolerance > Abs(upper - lower)) {
            break;
        }
        if (Abs(lower) + Abs(upper) < kAbsoluteFloor) {
            break;
        }
    }
    result = (lower + upper) * 0.5_x;
}

}  // namespace normq
