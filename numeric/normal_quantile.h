// The standard normal quantile: z with Phi(z) = p, solved by Newton's method from 0.
#pragma once

#include "numeric/extended.h"

namespace normq {

// z with NormalCdf(z) = p, for 0 < p < 1.
Extended NormalQuantile(Extended p);

}  // namespace normq
