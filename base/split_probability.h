// A probability 0 < p < 1 held by the parts that carry its digits.
#pragma once

#include "arithmetic/extended.h"

namespace normq {

// A part held with a power of two of its own: (high + low) x 2^exponent.
struct ScaledPart {
    Extended high = 0;
    Extended low = 0;
    int exponent = 0;
};

// Below this a part comes scaled as well; the exponent that it then carries.
inline constexpr Extended kDeepPart = 0x1p-16000_x;
inline constexpr int kDeepExponent = -16384;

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
    // Below 2^-16000 the conversion gives the part again scaled into the normal range, by
    // 2^-kDeepExponent: deep is that rounded once, deepLow what it left, within 2^-120 relative
    // together, down to parts of 10^-4952. At most one part is that small (the other is then
    // near 1/2), and it is the smaller one; both 0 where neither is. Tail() and Offset() give
    // each part either way.
    Extended deep = 0;
    Extended deepLow = 0;

    ScaledPart Tail() const {
        return deep != 0 && tail < offset ? ScaledPart{deep, deepLow, kDeepExponent}
                                          : ScaledPart{tail, tailLow, 0};
    }
    ScaledPart Offset() const {
        return deep != 0 && offset < tail ? ScaledPart{deep, deepLow, kDeepExponent}
                                          : ScaledPart{offset, offsetLow, 0};
    }
};

}  // namespace normq
