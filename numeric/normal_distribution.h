// The standard normal distribution in extended precision: area, lower tail, upper tail, density.
#pragma once

#include "arithmetic/extended.h"

namespace normq {

// Area under the standard normal density between 0 and |x|, in [0, 0.5].
Extended NormalArea(Extended x);

// The area between 0 and x, signed as x: Phi(x) - 1/2 with full relative precision near 0, and
// increasing everywhere.
Extended NormalSignedArea(Extended x);

// Lower-tail probability Phi(x), clamped to [0, 1].
Extended NormalCdf(Extended x);

// Upper-tail probability Q(x) = 1 - Phi(x), within 2 epsilons relative from x = 1 to the bottom
// of the subnormal range, rounded once there, and 0 from about 150.954 on.
Extended NormalUpperTail(Extended x);

// Density phi(x) = exp(-x^2/2) / sqrt(2 pi).
Extended NormalPdf(Extended x);

}  // namespace normq
