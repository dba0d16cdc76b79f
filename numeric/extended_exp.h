// The exponential and log(1 + x) in extended precision, the program's own on every processor.
#pragma once

#include "arithmetic/extended.h"

namespace normq {

// e^x, within one unit in the last place over the whole extended range, subnormal results
// included (rounded there once); +inf above about 11356.5, 0 below about -11400.
Extended ExtendedExp(Extended x);

// factor * e^(hi + lo) for 0 < factor <= 1 and |lo| below an ulp of hi, as accurate as e^x and
// rounded once in the subnormal range: for an exponent that one extended cannot hold, such as
// -x^2/2 formed exactly.
Extended ExtendedExpProduct(Extended factor, Extended hi, Extended lo);

// log(1 + x) for x > -1, within a few units in the last place.
Extended ExtendedLog1p(Extended x);

}  // namespace normq
