// What a typed decimal says, each quantity rounded once, to nearest, from the exact decimal.
#pragma once

#include "arithmetic/extended.h"
#include "base/split_probability.h"

namespace normq {

struct TypedDecimal {
    Extended value = 0;  // the number itself; subnormal results kept, signed zero kept
    // Whether the exact value lies strictly between 0 and 1, however close to either end; only
    // then does `split` hold anything.
    bool inUnitInterval = false;
    // Near 1 and near 1/2 its parts carry digits that the rounded value has lost.
    SplitProbability split;
};

}  // namespace normq
