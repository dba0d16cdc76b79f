// A probability 0 < p < 1 held by the parts that carry its digits.
#pragma once

#include "base/extended.h"

namespace normq {

// Each part is rounded once, to nearest, from the exact p: near 1 the rounded p has lost the
// digits of 1 - p, and near 1/2 those of p - 1/2.
struct SplitProbability {
    Extended tail = 0;       // min(p, 1 - p)
    Extended offset = 0;     // |p - 1/2|
    bool aboveHalf = false;  // p > 1/2
};

}  // namespace normq
