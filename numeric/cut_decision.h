// The exact side of a rounding cut: where the quantile lies against the midpoint of two adjacent
// extended values, decided from the typed parts in 128-bit arithmetic.
#pragma once

#include "arithmetic/double_extended.h"
#include "arithmetic/extended.h"
#include "base/split_probability.h"

namespace normq {

// Where |z|, for the exact quantile z of the p that `p` holds (its parts with their low parts),
// lies against the midpoint of the adjacent positive extended values below < above: +1 above
// it, -1 below it, 0 where the parts cannot tell (|z| within about 2^-90 relative of the
// midpoint; parts below 2^-16000 are taken scaled, with their low parts).
int SideOfMidpoint(const SplitProbability& p, Extended below, Extended above);

// Below this |p - 1/2| the quantile is below 2^-16381 (sqrt(2 pi) 2^-16383 < 1.26 x 2^-16382):
// subnormal, or in the lowest binade, whose spacing is that of the subnormals, 2^-16445.
inline constexpr Extended kTinyOffset = 0x1p-16383_x;

// The nearest extended value (ties to even) of the exact quantile for |p - 1/2| < kTinyOffset,
// where z = sqrt(2 pi) (p - 1/2) to far more than 128 bits and the spacing of extended is fixed.
// Where |z| lies so near the midpoint of two steps that the parts cannot tell the side, `below`
// and `above` are those steps (positive) for an exact decision; otherwise both are 0.
Extended TinyQuantile(const SplitProbability& p, Extended& below, Extended& above);

// The normal functions at 128 bits, for the decision and its tests; cut_decision.cpp derives
// their bounds. x is held exactly as hi + lo, 2^-64 <= x <= 152.
namespace wide {

// m * 2^exponent, 0.5 <= m.hi < 4 or so: a value that extended alone would lose below 2^-16382.
struct Scaled {
    DoubleExtended m;
    int exponent = 0;
};

// e^(-x^2/2) within 2^-107 relative.
Scaled GaussianFactor(DoubleExtended x);

// Phi(x) - 1/2 for 2^-64 <= x < 3, within 2^-108 relative.
DoubleExtended CentralArea(DoubleExtended x);

// The density phi(x) = e^(-x^2/2) / sqrt(2 pi), within 2^-106 relative.
Scaled Density(const DoubleExtended& x);

// The Mills ratio R(x) = Q(x) / phi(x) for 3 <= x <= 152, within 2^-110 relative.
DoubleExtended MillsRatio(DoubleExtended x);

// Q(x) = 1 - Phi(x) for 0.5 <= x <= 152, within 2^-99 relative.
Scaled UpperTail(DoubleExtended x);

}  // namespace wide

}  // namespace normq
