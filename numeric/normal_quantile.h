// The standard normal quantile: z with Phi(z) = p, solved by Newton's method from 0.
#pragma once

#include "arithmetic/extended.h"
#include "base/front_end.h"
#include "base/split_probability.h"
#include "numeric/normal_distribution.h"

namespace normq {

// The functions that the quantile evaluates; a test can count its evaluations through them.
struct NormalFunctions {
    RealFunction cdf = NormalCdf;
    RealFunction signedArea = NormalSignedArea;
    RealFunction pdf = NormalPdf;
};

// z with Phi(z) = p. A failed search reports to `frontEnd` (the normal functions never make one
// fail; swapped ones can).
Extended NormalQuantile(const SplitProbability& p, FrontEnd& frontEnd,
                        const NormalFunctions& f = {});

// The same for a p held exactly in extended, 0 < p < 1.
Extended NormalQuantile(Extended p, FrontEnd& frontEnd);

}  // namespace normq
