// The exponential function in extended precision, without the x87's slow microcoded f2xm1.
#pragma once

#include "base/extended.h"

namespace normq {

// e^x, within one unit in the last place over the whole extended range, subnormal results
// included (rounded there once); +inf above about 11356.5, 0 below about -11400.
Extended ExtendedExp(Extended x);

}  // namespace normq
