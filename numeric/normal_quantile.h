// The standard normal quantile: z with Phi(z) = p, solved by Newton's method from 0.
#pragma once

#include "base/extended.h"
#include "numeric/normal_distribution.h"

namespace normq {

// A probability 0 < p < 1 by the parts that carry its digits, each rounded once from the exact
// p: near 1 the rounded p has lost the digits of 1 - p, and near 1/2 those of p - 1/2.
struct SplitProbability {
    Extended tail;    // min(p, 1 - p)
    Extended offset;  // |p - 1/2|
    bool aboveHalf;   // p > 1/2
};

// The functions that the quantile evaluates; a test can count its evaluations through them.
struct NormalFunctions {
    RealFunction cdf = NormalCdf;
    RealFunction signedArea = NormalSignedArea;
    RealFunction pdf = NormalPdf;
};

// z with Phi(z) = p.
Extended NormalQuantile(const SplitProbability& p, const NormalFunctions& f = {});

// The same for a p held exactly in extended, 0 < p < 1.
Extended NormalQuantile(Extended p);

}  // namespace normq
