// The normal functions with their calls counted, for tests that hold a search to a bound on the
// evaluations it makes.
#pragma once

#include "arithmetic/extended.h"
#include "numeric/normal_distribution.h"

namespace normq::testing {

struct Evaluations {
    long cdf = 0;
    long signedArea = 0;
    long pdf = 0;

    long Total() const { return cdf + signedArea + pdf; }
};

// Reset it before the search that is counted.
inline Evaluations g_evaluations;

inline Extended CountedCdf(Extended x) {
    ++g_evaluations.cdf;
    return NormalCdf(x);
}

inline Extended CountedSignedArea(Extended x) {
    ++g_evaluations.signedArea;
    return NormalSignedArea(x);
}

inline Extended CountedPdf(Extended x) {
    ++g_evaluations.pdf;
    return NormalPdf(x);
}

}  // namespace normq::testing
