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
    // What rounding each part left, for a decision that needs more digits than extended holds:
    // tail + tailLow and offset + offsetLow are the exact parts within 2^-120 relative (the
    // typed-text conversion holds 2^-122) wherever the part is at least 2^-16000. Below that the
    // low part meets the subnormal grid, cut there: it keeps fewer digits, down to 0 (an
    // absolute error up to 2^-16445 is added). A part that is exactly 0 has a low part of 0.
    Extended tailLow = 0;
    Extended offsetLow = 0;
};

}  // namespace normq
