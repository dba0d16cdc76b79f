// The system's extended real and the shape of the functions that the solvers take.
#pragma once

#include <limits>

namespace normq {

// Every quantity of the numerical core is held in the 80-bit x87 extended format.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "normq needs long double to be the 80-bit x87 extended format");

// A plain function of one extended real, passed by address, with no context or state.
using RealFunction = Extended (*)(Extended);

}  // namespace normq
