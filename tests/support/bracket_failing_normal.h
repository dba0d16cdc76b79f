// Normal functions swapped so that the quantile's bisection finds its bracket invalid, for tests
// of what each program does then; the normal functions themselves never get there.
#pragma once

#include <limits>

#include "arithmetic/extended.h"
#include "numeric/normal_distribution.h"
#include "numeric/normal_quantile.h"

namespace normq::testing {

// A text whose search, after Newton's passes from 0 stop near -6.16, brackets z = -6.36 by one
// unit step down, to about -7.16, and one up.
inline constexpr char kBracketFailingText[] = "1e-10";
inline constexpr char kBracketFailingZ[] = "-6.3613409";

// The last point below -7 that ChangingCdf was asked at.
inline Extended g_lastFarPoint = std::numeric_limits<Extended>::quiet_NaN();

// NormalCdf, except that asked again at the last point below -7 that it was asked at, it answers
// 1. The bisection's check asks again at the bracket's lower end and finds both ends above the
// target; every later point is new, so the search still ends at the true z.
inline Extended ChangingCdf(Extended x) {
    if (x < -7) {
        if (x == g_lastFarPoint) {
            return 1;
        }
        g_lastFarPoint = x;
    }
    return NormalCdf(x);
}

inline const NormalFunctions kBracketFailingNormal{ChangingCdf, NormalSignedArea, NormalPdf};

}  // namespace normq::testing
