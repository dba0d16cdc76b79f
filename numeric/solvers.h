// Two general solvers for F(x) = target in one extended variable: Newton with a bisection fallback.
#pragma once

#include "arithmetic/extended.h"
#include "base/front_end.h"

namespace normq {

// Refines `estimate` in place by at most 20 Newton steps with dF as the derivative of F. When
// those do not meet the stopping test, the root is bracketed by unit steps (F is assumed to
// increase) and SolveBisection finishes the search, reporting to `frontEnd`.
void SolveNewton(Extended& estimate, RealFunction f, RealFunction df, Extended target,
                 Extended tolerance, FrontEnd& frontEnd);

// Bisects [lower, upper] for F(x) = target and writes the last midpoint to `result`. `direction`
// is +1 when F increases through the root, -1 when it decreases. An invalid bracket shows a
// message through `frontEnd` and then asks it to end the program; the search still runs and its
// result is written all the same.
void SolveBisection(RealFunction f, Extended& result, Extended direction, Extended target,
                    Extended lower, Extended upper, Extended tolerance, FrontEnd& frontEnd);

// The message shown when the two ends of a bracket give F on the same side of the target.
inline constexpr char kBadBracketMessage[] = "上限と下限の組み合わせが不適切です。";

}  // namespace normq
