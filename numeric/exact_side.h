// The side of a rounding cut's midpoint, decided from the typed digits in arbitrary precision:
// the last step where the 128-bit decision (cut_decision.h) stays within its margin.
#pragma once

#include "arithmetic/extended.h"
#include "base/typed_parts.h"

namespace normq {

// Where |z|, for the exact quantile z of the typed p whose digits `typed` holds, lies against
// the midpoint c' of the adjacent positive extended values below < above: +1 above it, -1 below
// it, 0 where the typed digits cannot tell (their interval, when digits were dropped, contains
// Phi(c')) or the precision that they justify is spent without a decision. `part` says which
// part is compared: the offset |p - 1/2| (for c' < 1 or so) or the tail min(p, 1 - p).
int ExactSideOfMidpoint(const TypedParts& typed, TypedPart part, Extended below, Extended above);

}  // namespace normq
